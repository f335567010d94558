#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace Engine {
class Image;
class Rigidbody;
}  // namespace Engine
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// Small stateless helpers of the framework, written as free functions taking their subject
// first.

// 1500 -> "1.5K", 1234567 -> "1.23M", 2147483647 -> "2.147B"; below 1000 the plain number.
std::string GetAbbreviation(int number);

// Wraps an angle into (-180, 180] for angles the engine reports in [0, 360).
float GetWrappedAngle(float currentRotation);

// Clamps each local Euler angle, taken in (-180, 180], to [-max, max].
void ConstraintLocalRotation(Engine::Transform* transform, float maxX, float maxY, float maxZ);
// The same on the world rotation.
void ConstraintRotation(Engine::Transform* transform, float maxX, float maxY, float maxZ);

// Stops a body: linear and angular velocity to zero.
void ResetVelocity(Engine::Rigidbody* rigidbody);

// The image's layout rectangle size, or one axis of it with the other kept.
void SetSizeDelta(Engine::Image* image, Engine::Vector2 size);
void SetSizeDeltaX(Engine::Image* image, float x);
void SetSizeDeltaY(Engine::Image* image, float y);

inline Engine::Vector2 NewSetX(Engine::Vector2 v, float x) {
    return {x, v.y};
}
inline Engine::Vector2 NewSetY(Engine::Vector2 v, float y) {
    return {v.x, y};
}
inline Engine::Vector3 NewSetX(Engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}
inline Engine::Vector3 NewSetY(Engine::Vector3 v, float y) {
    return {v.x, y, v.z};
}
inline Engine::Vector3 NewSetZ(Engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}
inline Engine::Color NewSetAlpha(Engine::Color color, float aplha) {
    color.a = aplha;
    return color;
}

inline bool IsInRange(float value, float from, float to) {
    return from <= value && value <= to;
}
inline bool IsInRange(float value, Engine::Vector2 range) {
    return range.x <= value && value <= range.y;
}
inline float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}
inline int ToInt(float value) {
    return static_cast<int>(value);
}
inline float GetRandom(Engine::Vector2 range) {
    return Engine::Random::Range(range.x, range.y);
}

template <typename List>
int GetRandomIndex(const List& list) {
    return Engine::Random::Range(0, static_cast<int>(list.size()));
}

// Fails with std::out_of_range on an empty list.
template <typename List>
auto GetRandomElement(const List& list) -> decltype(list.at(0)) {
    return list.at(static_cast<std::size_t>(GetRandomIndex(list)));
}

template <typename List, typename Action>
void ForEach(const List* list, Action action) {
    if (!list) {
        return;
    }
    for (const auto& item : *list) {
        action(item);
    }
}

template <typename List, typename Action>
void ForEachIndexed(const List* list, Action action) {
    if (!list) {
        return;
    }
    int index = 0;
    for (const auto& item : *list) {
        action(item, index++);
    }
}

template <typename T>
void Swap(T& first, T& second) {
    T t = std::move(first);
    first = std::move(second);
    second = std::move(t);
}
