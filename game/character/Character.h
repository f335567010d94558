#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/Shader.h"
#include "framework/core/Base.h"
#include "framework/core/StateMachine.h"

namespace Engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Gulpo {

class Food;
class PlayerSetting;

// The character at the end of the belt. It drives five body values on its meshes, all on the
// blend-shape scale 0..100: mouth closure, fatness, smile, head scale and vomiting. Healthy food
// fills fatness, then smile, then head scale; junk food makes it vomit, which takes the gains
// back in the reverse order.
class Character : public Tessel::Core::Base {
public:
    class CharacterState {
    public:
        explicit CharacterState(Character* host) : host(host) {}
        virtual ~CharacterState() = default;

        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}
        virtual void OnFixedUpdate() {}
        virtual void OnEatFood(Food* /*food*/) {}

    protected:
        Character* const host;
    };

    // The pose of a fresh level; food that arrives here is ignored.
    class CharacterStateStart : public CharacterState {
    public:
        using CharacterState::CharacterState;
        void OnEnter() override;
    };

    class CharacterStateReadyForEat : public CharacterState {
    public:
        using CharacterState::CharacterState;
        void OnEnter() override;
        void OnEatFood(Food* food) override;
    };

    class CharacterStateVomiting : public CharacterState {
    public:
        using CharacterState::CharacterState;
        void OnEnter() override;
        void OnExit() override;
        void OnEatFood(Food* food) override;

    private:
        static constexpr const char* ChangeStateID = "cs";
    };

    // Turning to the weigher at the end of a won level; food that arrives here is ignored.
    class CharacterStateWeight : public CharacterState {
    public:
        using CharacterState::CharacterState;
        void OnEnter() override;
    };

    // Scene references, none owned.
    Engine::Transform* stomachPoint = nullptr;
    Engine::Material* characterMaterial = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::Transform* head = nullptr;
    Engine::Transform* body = nullptr;
    Engine::SkinnedMeshRenderer* headRenderer = nullptr;
    Engine::SkinnedMeshRenderer* mouseRenderer = nullptr;
    Engine::SkinnedMeshRenderer* bodyRenderer = nullptr;

    bool IsVomiting() const;
    // (fatness + smile + head scale) / 300 from the requested targets: 1 for a character that
    // ate every healthy food of a level and never vomited.
    float GetFatCoefficient() const;
    // The same sum for the body once its running animations have ended: while vomiting
    // shrinks it, head scale records every value shown on the way down, and the loss itself is
    // only requested 0.35 s into the vomiting. What the weigher weighs.
    float GetSettledFatCoefficient() const;

    void OnReset();
    void OnGameStarted();
    void OnStandOnWeight();
    // Called by a food item that reached the stomach point.
    void OnEatFood(Food* food);

    static constexpr int GetVomitingTextureImpact() { return VomitingTextureImpact; }
    static constexpr int GetIsVomitingHash() { return IsVomitingHash; }
    static constexpr int GetTurnHash() { return TurnHash; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static constexpr int Head_MouseBlendShapeIndex = 0;
    static constexpr int Head_FattyBlendShapeIndex = 1;
    static constexpr int Head_FattyMouseFixBlendShapeIndex = 2;
    static constexpr int Head_HappyBlendShapeIndex = 3;
    static constexpr int Head_VomitingBlendShapeIndex = 4;
    static constexpr int Head_VomitingFattyFixBlendShapeIndex = 5;
    static constexpr int Mouse_MouseBlendShapeIndex = 0;
    static constexpr int Mouse_VomitingBlendShapeIndex = 1;
    static constexpr int Body_FattyBlendShapeIndex = 0;

    static constexpr int VomitingTextureImpact = Engine::Shader::PropertyToID("_Texture2Impact");
    static constexpr int IsVomitingHash = Engine::Animator::StringToHash("isVomiting");
    static constexpr int TurnHash = Engine::Animator::StringToHash("turn");

    // A linear tween from startValue to endValue (clamped to 0..100) calling `action` with
    // every value; returned unplayed, for a sequence.
    Engine::Tween DoValue(float startValue, float endValue, float time,
                          Engine::Function<void(float)> action);
    Engine::Tween DoMouseClose(float value, float time);
    Engine::Tween DoFatty(float value, float time);
    Engine::Tween DoSmile(float value, float time);
    Engine::Tween DoHeadScale(float value, float time);
    Engine::Tween DoStartVomiting(float time);
    Engine::Tween DoStopVomiting(float time);

    void SetMouseClose(float value);
    void SetFatty(float value);
    void SetSmile(float value);
    void SetHeadScale(float value);
    void SetVomiting(float value);
    void SetVomitingTexture(float value);

    float GetMouseClose() const;
    float GetFatty() const;
    float GetSmile() const;
    float GetHeadScale() const;

    void ResetMouseClose();
    void ResetFatty();
    void ResetSmile();
    void ResetHeadScale();
    void ResetVomiting();

    void IncreaseFatty(float value, float time);
    void DecreaseFattyWhileVomiting(float value, float vomitingTime);

    const PlayerSetting* settings = nullptr;
    float endMouseClose = 0.0f;
    float endFatty = 0.0f;
    float endSmile = 0.0f;
    float endHeadScale = 0.0f;
    // The head-scale value the running head-scale animation ends at (endHeadScale follows the
    // animation), and the fat loss of a vomiting that has not started shrinking the body yet.
    float headScaleTarget = 0.0f;
    float pendingFatDecrease = 0.0f;
    float pendingHeadDecrease = 0.0f;

    Tessel::StateMachine<CharacterState> stateMachine;
    CharacterStateStart stateStart{this};
    CharacterStateReadyForEat stateReadyForIt{this};
    CharacterStateVomiting stateVomiting{this};
    CharacterStateWeight stateWeight{this};
};

}  // namespace Gulpo
