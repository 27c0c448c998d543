#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace QuillonGL
{

// A list fixed once made, whose copies share one allocation. Meshes are copied whole (when a model's list
// grows, when the show keeps its start for seeking) and several scenes load the same large models; were
// each copy of their vertices its own, the show would hold the same geometry many times over.
template <class T> class SharedList
{
public:
    SharedList() = default;
    SharedList(std::vector<T> items) : items(std::make_shared<const std::vector<T>>(std::move(items))) {}

    const std::vector<T>& Items() const { return items != nullptr ? *items : Empty(); }
    size_t size() const { return Items().size(); }
    const T* data() const { return Items().data(); }
    const T& operator[](size_t i) const { return Items()[i]; }
    typename std::vector<T>::const_iterator begin() const { return Items().begin(); }
    typename std::vector<T>::const_iterator end() const { return Items().end(); }

    friend bool operator==(const SharedList& a, const SharedList& b) { return a.Items() == b.Items(); }

private:
    static const std::vector<T>& Empty()
    {
        static const std::vector<T> none;
        return none;
    }

    std::shared_ptr<const std::vector<T>> items;
};

} // namespace QuillonGL
