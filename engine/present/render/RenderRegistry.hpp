#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class DirectionalLight;
class FollowView;
class InstancedRenderer;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

// The scene's enabled renderers, cameras and lights; each adds itself while enabled, so a
// switched-off renderer is simply not drawn.
class RenderRegistry {
public:
    template <class T>
    class List {
    public:
        void Add(T& item) {
            if (std::find(items.begin(), items.end(), &item) == items.end()) items.push_back(&item);
        }
        void Remove(T& item) { std::erase(items, &item); }
        const std::vector<T*>& Items() const { return items; }

    private:
        std::vector<T*> items;
    };

    List<MeshRenderer> meshes;
    List<InstancedRenderer> instanced;
    List<ParticleSystem> particles;
    List<LineRenderer> lines;
    List<Camera> cameras;
    List<DirectionalLight> lights;
    List<FollowView> views;
};

}  // namespace engine
