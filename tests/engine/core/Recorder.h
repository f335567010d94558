#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// A behaviour that writes every hook it receives into a shared journal, as "name.Hook", and can
// run a test's action inside a chosen hook.
class Recorder : public Engine::Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", nullptr); }

private:
    void Note(const char* hook, const std::function<void()>& action) {
        journal_.push_back(name_ + "." + hook);
        if (action) {
            action();
        }
    }

    std::vector<std::string>& journal_;
    std::string name_;
};
