#include "engine/platform/malloc_arenas.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Under the sanitizers, or without the option, the C library's allocator is not the one in use.
#if defined(M_ARENA_MAX) && !defined(__SANITIZE_ADDRESS__)
int heapCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, size);
    std::free(text);
    int heaps = 0;
    for (size_t at = 0; (at = info.find("<heap nr=", at)) != std::string::npos; ++at) ++heaps;
    return heaps;
}

// How many heaps eight threads that each allocate add, counted in a child process.
int heapsAddedByEightThreads(bool fewArenas) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (fewArenas) useFewMallocArenas();
        const int before = heapCount();
        std::vector<std::thread> threads;
        std::vector<void*> blocks(8);
        for (int i = 0; i < 8; ++i) threads.emplace_back([&blocks, i] { blocks[size_t(i)] = std::malloc(4096); });
        for (std::thread& t : threads) t.join();
        _exit(heapCount() - before);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MallocArenas, ThreadsShareTwoHeapsInsteadOfOneEach) {
    EXPECT_GT(heapsAddedByEightThreads(false), 0) << "without the limit each thread gets a heap";
    EXPECT_EQ(heapsAddedByEightThreads(true), 1);
}
#else
TEST(MallocArenas, ThreadsShareTwoHeapsInsteadOfOneEach) {
    GTEST_SKIP() << "the C library's own allocator is not the one in use";
}
#endif

}  // namespace
}  // namespace eng
