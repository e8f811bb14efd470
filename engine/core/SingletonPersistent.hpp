#pragma once

#include "engine/core/Singleton.hpp"

namespace engine {

// A singleton whose object survives scene loads.
template <class T>
class SingletonPersistent : public Singleton<T> {
protected:
    bool AwakeSingleton() override {
        if (!Singleton<T>::AwakeSingleton()) return false;
        this->GetWorld().KeepAcrossScenes(this->GetGameObject());
        return true;
    }
};

}  // namespace engine
