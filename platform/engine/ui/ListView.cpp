/*
 * Keeps an ordered list of widgets, held by reference, that are also children of the scroll view's
 * inner container, and lays them out in a column or a row. Adding or removing an item, or changing
 * the margin or gravity, ends in refreshView, which first makes the list agree with the container,
 * then sizes the container, then places the items.
 */
#include "ListView.h"
#include "engine/Log.h"
#include <algorithm>

namespace eng {

ListView* ListView::create() { return makeRef<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::Vertical);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item) return;
    if (item->getParent()) {
        log("list view: item '%s' already has a parent; not added", item->getName().c_str());
        return;
    }
    // Parenting comes before refreshView, which drops every entry whose parent is not the inner
    // container.
    addChild(item);
    // An index past the end appends: 9 in a list of three inserts at 3.
    items_.insert(items_.begin() + long(std::min(index, items_.size())), RefPtr<Widget>(item));
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    // This reference keeps the item alive for removeChild after the list has let go of its own.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + long(index));
    removeChild(item.get());
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // Removes the listed items one by one, so other children of the container stay. The copy holds
    // them until then.
    auto old = items_;
    items_.clear();
    for (auto& i : old) removeChild(i.get());
    refreshView();
}

Widget* ListView::getItem(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> out;
    for (auto& i : items_) out.push_back(i.get());
    return out;
}

long ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return long(i);
    return -1;
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    refreshView();
}

void ListView::setGravity(Gravity g) {
    gravity_ = g;
    refreshView();
}

void ListView::refreshView() {
    // Items taken out by other means drop out of the list.
    Node* inner = getInnerContainer();
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [inner](const RefPtr<Widget>& w) { return w->getParent() != inner; }),
                 items_.end());
    const Size view = Node::getContentSize();
    // Any direction but Horizontal stacks downward.
    bool vertical = getDirection() != Direction::Horizontal;
    // Margins go between items only: three items 40 high with a margin of 10 make 140.
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        Rect box = items_[i]->getBoundingBox();
        total += vertical ? box.size.height : box.size.width;
        if (i > 0) total += margin_;
    }
    // Keeps the view as far from the top as it was.
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back because the container is never smaller than the view: a total of 140 in a view 200
    // high gives 200, and the column starts from there.
    Size in = getInnerContainerSize();

    float cursor = vertical ? in.height : 0;
    for (auto& item : items_) {
        Widget* w = item.get();
        Size s(w->getContentSize().width * w->getScaleX(), w->getContentSize().height * w->getScaleY());
        Vec2 a = w->getAnchorPoint();
        Vec2 p;
        if (vertical) {
            // Positions are those of the anchor point. With the cursor at 200, an item 40 high and
            // anchored at 0.5 gets y 180; a margin of 10 then moves the cursor to 150.
            p.y = cursor - s.height + s.height * a.y;
            cursor -= s.height + margin_;
            // A gravity meant for the other direction, such as Top in a column, centres the item.
            if (gravity_ == Gravity::Left) p.x = s.width * a.x;
            else if (gravity_ == Gravity::Right) p.x = in.width - s.width + s.width * a.x;
            else p.x = (in.width - s.width) / 2 + s.width * a.x;
        } else {
            p.x = cursor + s.width * a.x;
            cursor += s.width + margin_;
            if (gravity_ == Gravity::Bottom) p.y = s.height * a.y;
            else if (gravity_ == Gravity::Top) p.y = in.height - s.height + s.height * a.y;
            else p.y = (in.height - s.height) / 2 + s.height * a.y;
        }
        w->setPosition(p);
    }
}

} // namespace eng
