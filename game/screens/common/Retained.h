#pragma once

#include <utility>

// Holds an extra reference to a screen's widget for as long as the screen keeps the pointer, so
// that a refresh can remove and replace the widget and the screen needs no release list: taking a
// new widget gives the old one back, and so does the holder's end.
template <typename Node>
class Retained
{
public:
    Retained() = default;
    Retained(Node* node) { reset(node); }  // NOLINT(google-explicit-constructor): reads as a pointer
    ~Retained() { reset(nullptr); }

    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    Retained(Retained&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    Retained& operator=(Retained&& other) noexcept
    {
        if (this != &other) {
            reset(nullptr);
            m_node = std::exchange(other.m_node, nullptr);
        }
        return *this;
    }

    // Takes over the reference of an object made with new, without a retain of its own.
    static Retained adopt(Node* node)
    {
        Retained held;
        held.m_node = node;
        return held;
    }

    Retained& operator=(Node* node)
    {
        reset(node);
        return *this;
    }

    // Retains the new node before releasing the old, so that taking the same node again is safe.
    void reset(Node* node = nullptr)
    {
        if (node != nullptr) node->retain();
        Node* old = std::exchange(m_node, node);
        if (old != nullptr) old->release();
    }

    Node* get() const { return m_node; }
    operator Node*() const { return m_node; }  // NOLINT(google-explicit-constructor)
    Node* operator->() const { return m_node; }

private:
    Node* m_node = nullptr;
};
