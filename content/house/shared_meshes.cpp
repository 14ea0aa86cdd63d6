/*
 * Keeps one mesh per recipe for as long as a caller holds it, using weak pointers behind one lock.
 */
#include "content/house/shared_meshes.h"

#include <mutex>
#include <unordered_map>

namespace characters {

std::shared_ptr<const eng::Mesh> sharedMesh(const std::string& recipe,
                                            const std::function<std::shared_ptr<const eng::Mesh>()>& make) {
    static std::mutex guard;
    static std::unordered_map<std::string, std::weak_ptr<const eng::Mesh>> live;
    const std::lock_guard<std::mutex> lock(guard);
    std::weak_ptr<const eng::Mesh>& slot = live[recipe];
    if (auto m = slot.lock()) return m;
    // Runs under the lock, so make must not call sharedMesh itself.
    std::shared_ptr<const eng::Mesh> m = make();
    slot = m;
    return m;
}

}  // namespace characters
