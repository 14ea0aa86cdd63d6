// bake-navigation OUT.cpp: builds the house's navigation mesh as a level load does, headless, from
// the house and yard files built into the program, and writes it as a C++ source for the game to
// link, so that the first level load of a fresh install takes the mesh instead of voxelising the
// yard. The mesh is the file a load keeps in the data
// directory, so the game checks it against the house exactly as it checks that file. OUT.cpp is
// rewritten only when its contents change, and an unchanged house then recompiles nothing.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/house/house_scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes as string literals of 64 bytes a line: the compiler reads these far faster than a
// list of numbers. Every byte that is not a letter, digit or space is written as a three-digit
// octal escape, so no escape runs into the character after it.
std::string sourceOf(const std::string& bytes) {
    std::string out =
        "// Written by bake-navigation as the game is built: the house's navigation mesh.\n"
        "#include \"content/bake/shipped_navigation.h\"\n\n"
        "namespace house {\nnamespace {\n\nconst unsigned char kMesh[] =\n";
    for (size_t at = 0; at < bytes.size(); at += 64) {
        out += "    \"";
        for (size_t i = at; i < bytes.size() && i < at + 64; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
                out += char(c);
            } else {
                char esc[5];
                std::snprintf(esc, sizeof esc, "\\%03o", unsigned(c));
                out += esc;
            }
        }
        out += "\"\n";
    }
    out += ";\n\n}  // namespace\n\n";
    out += "std::span<const unsigned char> shippedNavigation() { return {kMesh, " + std::to_string(bytes.size()) +
           "}; }\n\n}  // namespace house\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake-navigation OUT.cpp\n");
        return 2;
    }
    const std::string out = argv[1];
    eng::Log::setEchoToStderr(false);
    const auto start = std::chrono::steady_clock::now();

    // A data directory of the tool's own, empty of a kept mesh, so the load builds it and keeps it.
    std::string error;
    auto data = eng::DataPaths::open({out + ".data", "", ""}, error);
    if (!data) {
        std::fprintf(stderr, "bake-navigation: %s\n", error.c_str());
        return 1;
    }
    // The shipped mesh is of the house and yard built into the program (content/data/house.json
    // and yard.json): a designer's copy left in this directory must not be baked into the game.
    const std::string kept = data->directory() + "/navigation.bin";
    std::error_code ec;
    for (const char* file : {"/navigation.bin", "/house.json", "/yard.json"})
        std::filesystem::remove_all(data->directory() + file, ec);
    eng::DataPaths::setCurrent(*data);

    std::string bytes;
    {
        eng::Engine engine;
        engine.scenes().registerScene("House", addHouseSceneSteps);
        engine.scenes().loadSceneNow("House");
        bytes = readFile(kept);
        engine.scenes().unloadAll();
    }
    if (bytes.empty() || eng::NavMesh::buildCounts().voxelised != 1) {
        std::fprintf(stderr, "bake-navigation: the house's navigation mesh was not built\n");
        for (const std::string& line : eng::Log::lines()) std::fprintf(stderr, "  %s\n", line.c_str());
        return 1;
    }

    const std::string source = sourceOf(bytes);
    const bool changed = readFile(out) != source;
    if (changed) {
        const std::string part = out + ".part";
        std::ofstream file(part, std::ios::binary);
        file << source;
        file.close();
        if (file) std::filesystem::rename(part, out, ec);
        if (!file || ec) {
            std::fprintf(stderr, "bake-navigation: %s not written\n", out.c_str());
            return 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("bake-navigation: the house's navigation mesh, %zu bytes, in %.0f ms%s\n", bytes.size(), ms,
                changed ? "" : " (unchanged)");
    return 0;
}
