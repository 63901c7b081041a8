#pragma once
#include "Layout.h"
#include <functional>
#include <vector>

namespace eng {

// A clipping panel whose children live in a larger inner container that the
// player drags (vertically by default). The inner container's lower-left corner
// stands at (0, 0) when the view shows its bottom (left) end; a taller container
// sits below that, at y = view height - inner height, at its top.
// Children added to the view go into the inner container; getChildByName,
// getChildByTag and getChildren look there too.
// Every change of the container's place reports ContainerMoved at once, also
// for the jumps; drags and timed scrolls run on the engine clock.
class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType {
        ScrollToTop = 0,
        ScrollToBottom = 1,
        ScrollToLeft = 2,
        ScrollToRight = 3,
        Scrolling = 4,
        BounceTop = 5,
        BounceBottom = 6,
        BounceLeft = 7,
        BounceRight = 8,
        ContainerMoved = 9,
        ScrollingBegan = 10,
        ScrollingEnded = 11,
        AutoscrollEnded = 12,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    // How far (points) a touch on a widget inside must move before it becomes a drag.
    static constexpr float kDragStart = 5;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    // At least the view's size.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& p);
    Vec2 getInnerContainerPosition() const;
    void setContentSize(const Size& s) override;

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarOpacity(uint8_t o) { scrollBarOpacity_ = o; }
    uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }

    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

    // ---- jumps: at once
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    // 0 is the left end, 100 the right end.
    void jumpToPercentHorizontal(float percent);
    // ---- timed scrolls, on the engine clock (a time of 0 lands on the next frame)
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    // ---- children go into the inner container
    void addChild(Node* child) override;
    void addChild(Node* child, int localZ) override;
    void addChild(Node* child, int localZ, int tag) override;
    void addChild(Node* child, int localZ, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T> T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;

    // Touches of widgets inside the view (Widget calls this).
    void interceptTouch(Widget* sender, TouchEventType type, Touch* t);

    void update(float dt) override;
    // Draws the view, then its scroll bar over the content.
    void visit(Renderer& r, const Affine& parentTransform) override;

protected:
    ~ScrollView() override;
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;
    // Inner container positions the view may rest at.
    Vec2 minPosition() const;
    Vec2 clamp(Vec2 p) const;
    // Moves the container and reports it; returns whether it moved.
    bool moveInnerTo(Vec2 p);
    void send(EventType type);
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void dragBegin(Touch* t);
    void dragMove(Touch* t);
    void dragEnd();
    bool scrollsX() const { return direction_ == Direction::Horizontal || direction_ == Direction::Both; }
    bool scrollsY() const { return direction_ == Direction::Vertical || direction_ == Direction::Both; }

private:
    Layout* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true;
    uint8_t scrollBarOpacity_ = 100;
    EventCallback eventCallback_;

    // drag state
    bool dragging_ = false;
    int dragTouch_ = -1;
    bool dragMoved_ = false;
    std::vector<std::pair<double, Vec2>> recent_;  // (engine time, local delta)

    // timed scroll
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    uint64_t autoFrame_ = 0;
    bool autoAttenuated_ = false;
};

} // namespace eng
