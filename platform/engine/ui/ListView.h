#pragma once
#include "ScrollView.h"

namespace eng {

// A scroll view that stacks its items: from the top down (vertical, the
// default) or from the left (horizontal), with a margin between them. The inner
// container grows to hold them all.
class ListView : public ScrollView {
public:
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    // Null when out of range.
    Widget* getItem(size_t index) const;
    std::vector<Widget*> getItems() const;
    // The item's index, or -1.
    long getIndex(const Widget* item) const;
    size_t getItemCount() const { return items_.size(); }

    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    Gravity getGravity() const { return gravity_; }
    // Places the items again (after an item changed size).
    void refreshView();

private:
    std::vector<RefPtr<Widget>> items_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CenterHorizontal;
};

} // namespace eng
