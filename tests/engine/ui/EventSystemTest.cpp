/*
 * Feeds pointer input into a small UI scene and checks which object gets which event, in what
 * order and with what data. The Input calls only queue; world.Step delivers the events in the
 * frame's input phase, so a test has to step before it reads the journal. All recorders write into
 * one journal, which shows the order across objects, while each keeps the full event data of its
 * own in events. The fixture lays a button over a full-screen surface, so an event that misses the
 * button lands on the surface.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// Writes every pointer event it gets as "<name>:<event>" into a shared journal.
struct PointerRecorder : Behaviour,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IDragHandler,
                         IEndDragHandler {
    // The journal is kept by reference and shared, so it must exist for as long as events can
    // arrive.
    PointerRecorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    void OnPointerDown(const PointerEventData& e) override { Write("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Write("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Write("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Write("begin", e); }
    void OnDrag(const PointerEventData& e) override { Write("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Write("end", e); }

    // Copies of this object's own events in order of arrival; an index here counts only this
    // recorder's entries in the journal.
    std::vector<PointerEventData> events;

private:
    void Write(const char* what, const PointerEventData& e) {
        journal_.push_back(name_ + ":" + what);
        events.push_back(e);
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

using Journal = std::vector<std::string>;

// A 1080 x 1920 canvas with a full-screen input surface and a 200 x 100 button in its centre,
// drawn above the surface.
struct EventSystemTest : testing::Test {
    // Runs after the member initialisers below, so the objects and their components already exist
    // and only need to be placed.
    EventSystemTest() {
        Screen::SetResolution(1080, 1920);
        surfaceRect->SetParent(canvasRect, false);
        surfaceRect->SetAnchors({0, 0}, {1, 1});
        // With the anchors on the canvas corners, a size delta of zero means exactly the size of
        // the canvas.
        surfaceRect->SetSizeDelta({0, 0});
        // Parented after the surface, which makes it the later sibling and so the one on top.
        buttonRect->SetParent(canvasRect, false);
        buttonRect->SetSizeDelta({200, 100});
    }

    GameObject* MakeUi(const char* name) { return GameObject::CreateWith<RectTransform>(name); }
    // The cast holds for objects from MakeUi, which creates them with a RectTransform as their
    // transform.
    static RectTransform* RectOf(GameObject* o) {
        return static_cast<RectTransform*>(o->transform());
    }
    // Presses and releases in two separate frames, so each is handled in an input phase of its
    // own.
    void Tap(Vector2 down, Vector2 up) {
        Input::PointerDown(down);
        world.Step(0.016f);
        Input::PointerUp(up);
        world.Step(0.016f);
    }

    // Declared first because the initialisers below create game objects, which need a world to
    // live in.
    World world;
    Journal journal;
    GameObject* canvasObject = MakeUi("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* canvasRect = canvas->rectTransform();
    GameObject* surface = MakeUi("Surface");
    RectTransform* surfaceRect = RectOf(surface);
    Image* surfaceImage = surface->AddComponent<Image>();
    PointerRecorder* surfaceHandler = surface->AddComponent<PointerRecorder>(journal, "surface");
    GameObject* button = MakeUi("Button");
    RectTransform* buttonRect = RectOf(button);
    Image* buttonImage = button->AddComponent<Image>();
    PointerRecorder* buttonHandler = button->AddComponent<PointerRecorder>(journal, "button");

    // The button covers x 440 to 640 and y 910 to 1010, so this point is inside it but off its
    // centre; the other point is well below and meets only the surface.
    static constexpr Vector2 kOnButton{560, 970};
    static constexpr Vector2 kOffButton{540, 300};
};

}  // namespace

TEST_F(EventSystemTest, pointer_down_on_a_button_above_a_full_screen_surface_reaches_the_button) {
    Input::PointerDown(kOnButton);
    EXPECT_TRUE(journal.empty()) << "events wait for the frame's input phase";
    world.Step(0.016f);
    EXPECT_EQ(journal, (Journal{"button:down"}));
    const PointerEventData& e = buttonHandler->events.at(0);
    EXPECT_EQ(e.position, kOnButton);
    EXPECT_EQ(e.pressPosition, kOnButton);
    EXPECT_EQ(e.pointerPress, button);
    EXPECT_EQ(e.pointerCurrentRaycast, buttonImage);

    journal.clear();
    Input::PointerUp(kOnButton);
    // Both events wait for the same step and are handled in the order they were queued: the
    // release ends the first press, with its click, before the new press begins.
    Input::PointerDown(kOffButton);
    world.Step(0.016f);
    EXPECT_EQ(journal, (Journal{"button:up", "button:click", "surface:down"}));
}

TEST_F(EventSystemTest, click_needs_down_and_up_on_the_same_target) {
    struct Case {
        Vector2 down, up;
        Journal expected;
    };
    const Case cases[] = {
        {kOnButton, kOnButton, {"button:down", "button:up", "button:click"}},
        {kOnButton, kOffButton, {"button:down", "button:up"}},
        {kOffButton, kOnButton, {"surface:down", "surface:up"}},
        {kOffButton,
         {kOffButton.x + 4, kOffButton.y},
         {"surface:down", "surface:up", "surface:click"}},
    };
    // The way from the button to the other point is far longer than the usual threshold, so
    // without this the journal could contain drag events.
    EventSystem::SetPixelDragThreshold(1e6f);  // no drags here, only presses and releases
    for (const Case& c : cases) {
        journal.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(journal, c.expected);
    }
    // The threshold is set through a static call and is not tied to this fixture, so it is put
    // back for later tests.
    EventSystem::SetPixelDragThreshold(10.0f);
}

TEST_F(EventSystemTest, drag_events_reach_the_pressed_target) {
    Input::PointerDown(kOffButton);
    Input::PointerMove({kOffButton.x + 5, kOffButton.y});  // under the threshold: no drag yet
    world.Step(0.016f);
    EXPECT_EQ(journal, (Journal{"surface:down"}));

    // Now 30 pixels from the press and past the threshold: the drag begins, and its first drag
    // event follows in the same frame.
    Input::PointerMove({kOffButton.x + 30, kOffButton.y});
    world.Step(0.016f);
    Input::PointerMove({560, 900});
    Input::PointerMove(kOnButton);  // merged with the move before it
    world.Step(0.016f);
    Input::PointerUp(kOnButton);
    world.Step(0.016f);
    // The two moves of one frame give a single drag event. The release is over the button, yet up
    // and end go to the surface where the press began, and after a drag there is no click.
    EXPECT_EQ(journal, (Journal{"surface:down", "surface:begin", "surface:drag", "surface:drag",
                                "surface:up", "surface:end"}));
    const auto& events = surfaceHandler->events;
    // Measured from the last handled position, 5 to 30, although the move to 5 sent no drag event.
    EXPECT_EQ(events[2].delta, Vector2(25, 0));
    // From (570, 300) to (560, 970), so the merged event spans both moves of that frame.
    EXPECT_EQ(events[3].delta, kOnButton - Vector2(kOffButton.x + 30, kOffButton.y));
    EXPECT_EQ(events[3].pressPosition, kOffButton);
    EXPECT_TRUE(events[3].dragging);
    EXPECT_EQ(events[3].pointerDrag, surface);
    EXPECT_TRUE(buttonHandler->events.empty());
}

TEST_F(EventSystemTest, pointer_goes_through_graphics_that_do_not_take_it) {
    struct Case {
        const char* what;
        void (*apply)(EventSystemTest&);
        void (*undo)(EventSystemTest&);
    };
    // The lambdas capture nothing, so they fit plain function pointers and get the fixture as an
    // argument. Each change is undone because all cases share one scene.
    const Case cases[] = {
        {"raycastTarget off", [](EventSystemTest& t) { t.buttonImage->SetRaycastTarget(false); },
         [](EventSystemTest& t) { t.buttonImage->SetRaycastTarget(true); }},
        {"graphic disabled", [](EventSystemTest& t) { t.buttonImage->SetEnabled(false); },
         [](EventSystemTest& t) { t.buttonImage->SetEnabled(true); }},
        {"object inactive", [](EventSystemTest& t) { t.button->SetActive(false); },
         [](EventSystemTest& t) { t.button->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        c.apply(*this);
        Tap(kOnButton, kOnButton);
        EXPECT_EQ(journal, (Journal{"surface:down", "surface:up", "surface:click"}));
        c.undo(*this);
    }
    journal.clear();
    // With everything undone the button takes the press again, so it was the changes that let the
    // pointer through.
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(journal.front(), "button:down");
}

TEST_F(EventSystemTest, events_bubble_to_the_nearest_ancestor_with_a_handler) {
    GameObject* label = MakeUi("Label");
    // Centred on the button at 50 x 50, the label covers x 515 to 565 and y 935 to 985, which
    // includes the tapped point.
    RectOf(label)->SetParent(buttonRect, false);
    RectOf(label)->SetSizeDelta({50, 50});
    Image* icon = label->AddComponent<Image>();  // drawn over the button, handles nothing
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(journal, (Journal{"button:down", "button:up", "button:click"}));
    // The raw press names the object that was hit, the label, although the events went to the
    // button above it in the hierarchy.
    EXPECT_EQ(buttonHandler->events.at(0).rawPointerPress, label);
    EXPECT_EQ(buttonHandler->events.at(0).pointerCurrentRaycast, icon);
}

TEST_F(EventSystemTest, a_higher_sorting_order_puts_a_canvas_on_top) {
    GameObject* overlay = MakeUi("Overlay");
    Canvas* overlayCanvas = overlay->AddComponent<Canvas>();
    GameObject* cover = MakeUi("Cover");
    RectOf(cover)->SetParent(overlayCanvas->rectTransform(), false);
    RectOf(cover)->SetAnchors({0, 0}, {1, 1});
    RectOf(cover)->SetSizeDelta({0, 0});
    cover->AddComponent<Image>();
    cover->AddComponent<PointerRecorder>(journal, "cover");

    // The overlay was made later and covers the whole screen, but its order of -1 still puts it
    // below the first canvas.
    overlayCanvas->SetSortingOrder(-1);
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(journal.front(), "button:down");

    journal.clear();
    canvas->SetSortingOrder(-2);
    overlayCanvas->SetSortingOrder(5);
    Tap(kOnButton, kOnButton);
    // Now 5 against -2: the cover takes the whole tap and nothing reaches the button beneath it.
    EXPECT_EQ(journal, (Journal{"cover:down", "cover:up", "cover:click"}));
}

TEST_F(EventSystemTest, polling_reports_the_pointer_after_the_input_phase) {
    Input::PointerDown(kOffButton);
    // The press is queued but not handled yet, so polling still reports the old state.
    EXPECT_FALSE(Input::GetMouseButton(0));
    world.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The button is still held in this second frame, but the down flag lasted only for the frame
    // of the press.
    world.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::PointerUp({10, 20});
    world.Step(0.016f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release carries its own position, so the pointer moves there without a separate move
    // event.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
}

TEST_F(EventSystemTest, a_pressed_object_that_goes_away_gets_nothing_more) {
    Input::PointerDown(kOnButton);
    world.Step(0.016f);
    button->SetActive(false);
    Input::PointerUp(kOnButton);
    world.Step(0.016f);
    // The inactive button gets neither up nor click, and the surface below does not inherit the
    // release.
    EXPECT_EQ(journal, (Journal{"button:down"}));

    button->SetActive(true);
    Input::PointerDown(kOnButton);
    world.Step(0.016f);
    GameObject::Destroy(button);
    world.Step(0.016f);  // the button is gone after this frame
    // A move of 40 pixels would start a drag if the pressed object still existed.
    Input::PointerMove({kOnButton.x + 40, kOnButton.y});
    Input::PointerUp({kOnButton.x + 40, kOnButton.y});
    world.Step(0.016f);
    // The journal was not cleared, so the second entry is the press after reactivation; the
    // destroyed button added nothing.
    EXPECT_EQ(journal, (Journal{"button:down", "button:down"}));
    Tap(kOnButton, kOnButton);
    // A new press starts afresh and finds the surface, now that nothing lies above it.
    EXPECT_EQ(journal.back(), "surface:click");
}

TEST_F(EventSystemTest, a_throwing_handler_is_logged_and_dispatch_goes_on) {
    struct Thrower : Behaviour, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override {
            throw std::runtime_error("tap failed");
        }
    };
    // Sits on the same object as the recorder, so both components handle the same press.
    button->AddComponent<Thrower>();
    Log::Sink sink;
    // Keeps the expected error out of the test output; the sink receives it all the same.
    Log::SetEcho(false);
    Tap(kOnButton, kOnButton);
    Log::SetEcho(true);
    EXPECT_TRUE(sink.Contains("tap failed"));
    // The recorder still got the press despite the exception, and the release and click followed
    // as usual.
    EXPECT_EQ(journal, (Journal{"button:down", "button:up", "button:click"}));
}
