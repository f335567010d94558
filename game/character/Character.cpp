#include "game/character/Character.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Tessel::Events;

namespace {

constexpr float HealthyFoodGainTime = 0.15f;
constexpr float MouthMoveTime = 0.3f;
constexpr float VomitingFaceTime = 0.35f;
constexpr float SmileMoveTime = 0.1f;
// Below this fatness the fat corrections of the mouth and of the vomiting face stay off.
constexpr float FattyFixThreshold = 30.0f;

}  // namespace

// --- states ----------------------------------------------------------------------------------

void Character::CharacterStateStart::OnEnter() {
    host->animator->Rebind();
    host->KillSequences(false);
    host->ResetFatty();
    host->ResetMouseClose();
    host->ResetSmile();
    host->ResetVomiting();
    host->ResetHeadScale();
}

void Character::CharacterStateReadyForEat::OnEnter() {
    host->Sequence({host->DoMouseClose(0.0f, MouthMoveTime)});
}

void Character::CharacterStateReadyForEat::OnEatFood(Food* food) {
    if (food->isHealhty) {
        host->IncreaseFatty(FoodManager::GetHealthFoodIncreaseFatStep(), HealthyFoodGainTime);
    } else {
        host->stateMachine.ChangeState(host->stateVomiting);
    }
    Events::PlayerEatFood.Call(food);
}

void Character::CharacterStateVomiting::OnEnter() {
    host->DecreaseFattyWhileVomiting(FoodManager::GetJunkFoodDecreaseFatStep(),
                                     host->settings->vomitingDelay);
    Character* character = host;
    host->Sequence({host->Delay(host->settings->vomitingDelay), host->OnFinish([character] {
                        character->stateMachine.ChangeState(character->stateReadyForIt);
                    })})
        .SetId(ChangeStateID);
    host->animator->SetBool(IsVomitingHash, true);
    Events::PlayerStartVomiting.Call();
}

// The fat-loss sequences run on after the state is left, also into Weight.
void Character::CharacterStateVomiting::OnExit() {
    host->KillSequence(ChangeStateID, false);
    host->animator->SetBool(IsVomitingHash, false);
    Events::PlayerStopVomiting.Call();
}

void Character::CharacterStateVomiting::OnEatFood(Food* food) {
    Events::PlayerEatFood.Call(food);
}

// Body animations still running (a last gain, a fat loss) are left to finish.
void Character::CharacterStateWeight::OnEnter() {
    host->animator->SetTrigger(TurnHash);
    Events::PlayerStartTurning.Call();
    host->Sequence({host->Delay(host->settings->turnDelay),
                    host->DoMouseClose(100.0f, MouthMoveTime),
                    host->OnFinish([] { Events::PlayerFinishTurning.Call(); })});
}

// --- lifecycle and public operations ---------------------------------------------------------

void Character::Awake() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<PlayerSetting>();
}

void Character::Update() {
    if (CharacterState* state = stateMachine.Current()) {
        state->OnUpdate();
    }
}

void Character::FixedUpdate() {
    if (CharacterState* state = stateMachine.Current()) {
        state->OnFixedUpdate();
    }
}

bool Character::IsVomiting() const {
    return stateMachine.Current() == &stateVomiting;
}

float Character::GetFatCoefficient() const {
    return (endFatty + endSmile + endHeadScale) / 300.0f;
}

float Character::GetSettledFatCoefficient() const {
    return (endFatty - pendingFatDecrease + endSmile + headScaleTarget - pendingHeadDecrease) /
           300.0f;
}

void Character::OnReset() {
    stateMachine.ChangeState(stateStart);
}
void Character::OnGameStarted() {
    stateMachine.ChangeState(stateReadyForIt);
}
void Character::OnStandOnWeight() {
    stateMachine.ChangeState(stateWeight);
}

// What one bite decides, its coin and, for the level's last item, the win, reaches the store in
// one write: a run ended between the two would play the level, and pay its coins, again.
void Character::OnEatFood(Food* food) {
    Engine::Prefs::Transaction bite;
    if (CharacterState* state = stateMachine.Current()) {
        state->OnEatFood(food);
    }
}

// --- channel tweens --------------------------------------------------------------------------

Engine::Tween Character::DoValue(float startValue, float endValue, float time,
                                 Engine::Function<void(float)> action) {
    float end = std::clamp(endValue, 0.0f, 100.0f);
    return Engine::Tweens::FromTo(startValue, end, time, std::move(action))
        .SetEase(Engine::Ease::Linear);
}

// Each channel records its target first and starts from the value shown now, when the tween
// is built, not when a sequence reaches it.
Engine::Tween Character::DoMouseClose(float value, float time) {
    endMouseClose = value;
    return DoValue(GetMouseClose(), value, time, [this](float v) { SetMouseClose(v); });
}

Engine::Tween Character::DoFatty(float value, float time) {
    endFatty = value;
    return DoValue(GetFatty(), value, time, [this](float v) { SetFatty(v); });
}

Engine::Tween Character::DoSmile(float value, float time) {
    endSmile = value;
    return DoValue(GetSmile(), value, time, [this](float v) { SetSmile(v); });
}

Engine::Tween Character::DoHeadScale(float value, float time) {
    endHeadScale = value;
    headScaleTarget = value;
    return DoValue(GetHeadScale(), value, time, [this](float v) { SetHeadScale(v); });
}

Engine::Tween Character::DoStartVomiting(float time) {
    return DoValue(0.0f, 100.0f, time, [this](float v) { SetVomiting(v); });
}

Engine::Tween Character::DoStopVomiting(float time) {
    return DoValue(100.0f, 0.0f, time, [this](float v) { SetVomiting(v); });
}

// --- applying the channels -------------------------------------------------------------------

void Character::SetMouseClose(float value) {
    headRenderer->SetBlendShapeWeight(Head_MouseBlendShapeIndex, value);
    mouseRenderer->SetBlendShapeWeight(Mouse_MouseBlendShapeIndex, value);
}

void Character::SetFatty(float value) {
    bool fixed = value >= FattyFixThreshold;
    headRenderer->SetBlendShapeWeight(Head_FattyBlendShapeIndex, value);
    headRenderer->SetBlendShapeWeight(Head_FattyMouseFixBlendShapeIndex,
                                      fixed ? (GetMouseClose() + value) * 0.5f : 0.0f);
    // 1, not 100: the vomiting face needs only a touch of the correction.
    headRenderer->SetBlendShapeWeight(Head_VomitingFattyFixBlendShapeIndex, fixed ? 1.0f : 0.0f);
    bodyRenderer->SetBlendShapeWeight(Body_FattyBlendShapeIndex, value);
}

void Character::SetSmile(float value) {
    headRenderer->SetBlendShapeWeight(Head_HappyBlendShapeIndex, value);
}

// The only apply operation that writes its target: an interrupted head-scale gain leaves the
// value it reached as the target, so the rest of that gain is lost.
void Character::SetHeadScale(float value) {
    endHeadScale = value;
    float s = value / 100.0f * (settings->maxHeadScale - 1.0f) + 1.0f;
    head->SetLocalScale({1.0f, s, 1.0f});
    body->SetLocalScale({s, s, 1.0f});
}

void Character::SetVomiting(float value) {
    headRenderer->SetBlendShapeWeight(Head_VomitingBlendShapeIndex, value);
    mouseRenderer->SetBlendShapeWeight(Mouse_VomitingBlendShapeIndex, value);
    SetVomitingTexture(value / 100.0f);
}

void Character::SetVomitingTexture(float value) {
    characterMaterial->SetFloat(VomitingTextureImpact, value);
}

float Character::GetMouseClose() const {
    return headRenderer->GetBlendShapeWeight(Head_MouseBlendShapeIndex);
}

float Character::GetFatty() const {
    return headRenderer->GetBlendShapeWeight(Head_FattyBlendShapeIndex);
}

float Character::GetSmile() const {
    return headRenderer->GetBlendShapeWeight(Head_HappyBlendShapeIndex);
}

// Read back from the body's x scale; maxHeadScale is never 1 (the settings refuse it).
float Character::GetHeadScale() const {
    return (body->localScale().x - 1.0f) / (settings->maxHeadScale - 1.0f) * 100.0f;
}

void Character::ResetMouseClose() {
    endMouseClose = 100.0f;
    SetMouseClose(100.0f);
}

void Character::ResetFatty() {
    endFatty = 0.0f;
    SetFatty(0.0f);
}

void Character::ResetSmile() {
    endSmile = 0.0f;
    SetSmile(0.0f);
}

void Character::ResetHeadScale() {
    endHeadScale = 0.0f;
    headScaleTarget = 0.0f;
    pendingFatDecrease = 0.0f;
    pendingHeadDecrease = 0.0f;
    SetHeadScale(0.0f);
}

void Character::ResetVomiting() {
    SetVomiting(0.0f);
}

// --- gain and loss ---------------------------------------------------------------------------

// Fatness fills first, then smile, then head scale; what does not fit is dropped. Killing the
// running gain leaves every channel where it stands, and the new tweens start from there.
void Character::IncreaseFatty(float value, float time) {
    KillSequences(false);
    pendingFatDecrease = 0.0f;
    pendingHeadDecrease = 0.0f;
    float budget = value * 3.0f;
    float a = std::min(100.0f - endFatty, budget);
    float b = std::min(100.0f - endSmile, budget - a);
    float c = std::min(100.0f - endHeadScale, budget - a - b);
    Sequence({DoFatty(endFatty + a, time)});
    Sequence({DoSmile(endSmile + b, time)});
    Sequence({DoHeadScale(endHeadScale + c, time)});
}

// Head scale gives first, then smile, then fatness. Every step of the face sequence is built
// here, so the last smile step starts from the smile shown now (before the first sequence takes
// it to 0), and endSmile already holds its new target when this returns.
void Character::DecreaseFattyWhileVomiting(float value, float vomitingTime) {
    float budget = value * 3.0f;
    float headDecrease = std::min(endHeadScale, budget);
    float smileDecrease = std::min(endSmile, budget - headDecrease);
    float fatDecrease = std::min(endFatty, budget - headDecrease - smileDecrease);
    float savedSmile = endSmile;
    // The face takes 0.7 s of the vomiting time (the settings refuse a shorter vomitingDelay).
    float loseFatAnimationTime = vomitingTime - 2.0f * VomitingFaceTime;

    pendingFatDecrease = fatDecrease;
    pendingHeadDecrease = headDecrease;
    Sequence({DoSmile(0.0f, SmileMoveTime)});
    Sequence({DoStartVomiting(VomitingFaceTime),
              OnFinish([this, fatDecrease, headDecrease, loseFatAnimationTime] {
                  // The targets are read now, when the face is fully in.
                  pendingFatDecrease = 0.0f;
                  pendingHeadDecrease = 0.0f;
                  Sequence({DoFatty(endFatty - fatDecrease, loseFatAnimationTime)});
                  Sequence({DoHeadScale(endHeadScale - headDecrease, loseFatAnimationTime)});
              }),
              Delay(loseFatAnimationTime), DoStopVomiting(VomitingFaceTime),
              DoSmile(savedSmile - smileDecrease, SmileMoveTime)});
}

}  // namespace Gulpo
