#pragma once

// The badges hold some of their children beyond the child list, so that a refresh can remove and
// replace them; these take and give back that extra reference.
namespace KeptNodes {

template <typename Node>
Node* kept(Node* node)
{
    if (node != nullptr) node->retain();
    return node;
}

template <typename Node>
void drop(Node*& node)
{
    if (node != nullptr) node->release();
    node = nullptr;
}

}  // namespace KeptNodes
