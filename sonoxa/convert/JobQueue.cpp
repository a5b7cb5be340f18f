/*
 * Holds jobs in a chain where each node owns the next, starting from head_, which carries no job.
 * tail_ points at the last node, or at head_ when the queue is empty, so Push needs no special
 * case. Pop, orderLargestFirst and Clear each set tail_ right again before releasing lock_.
 */
#include "sonoxa/convert/JobQueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sonoxa {

JobQueue::JobQueue() = default;

JobQueue::~JobQueue() {
    Clear();
}

void JobQueue::Push(const ConvertJob& job) {
    auto node = std::make_unique<Node>();
    node->job = job;
    std::lock_guard guard(lock_);
    tail_->next = std::move(node);
    tail_ = tail_->next.get();
}

bool JobQueue::Pop(ConvertJob& out) {
    std::unique_ptr<Node> oldest;
    {
        std::lock_guard guard(lock_);
        if (head_.next == nullptr) {
            return false;
        }
        oldest = std::move(head_.next);
        head_.next = std::move(oldest->next);
        // The node taken was the last, so tail_ still points at it; the next Push would write into
        // freed memory.
        if (head_.next == nullptr) {
            tail_ = &head_;
        }
    }
    out = oldest->job;
    return true;
}

bool JobQueue::IsEmpty() const {
    std::lock_guard guard(lock_);
    return head_.next == nullptr;
}

int JobQueue::Count() const {
    std::lock_guard guard(lock_);
    int count = 0;
    for (const Node* node = head_.next.get(); node != nullptr; node = node->next.get()) {
        ++count;
    }
    return count;
}

void JobQueue::orderLargestFirst(const std::function<double(const ConvertJob&)>& key) {
    std::lock_guard guard(lock_);
    std::vector<std::pair<double, std::unique_ptr<Node>>> nodes;
    for (std::unique_ptr<Node> node = std::move(head_.next); node != nullptr;) {
        std::unique_ptr<Node> next = std::move(node->next);
        // `key` runs with lock_ held, and std::mutex is not recursive, so it must not call back
        // into this queue.
        const double value = key(node->job);
        nodes.emplace_back(value, std::move(node));
        node = std::move(next);
    }
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    tail_ = &head_;
    for (auto& [value, node] : nodes) {
        tail_->next = std::move(node);
        tail_ = tail_->next.get();
    }
}

void JobQueue::Clear() {
    std::unique_ptr<Node> chain;
    {
        std::lock_guard guard(lock_);
        chain = std::move(head_.next);
        tail_ = &head_;
    }
    // Unlinked one by one: a long queue must not recurse through its nodes' destructors.
    while (chain != nullptr) {
        // The move empties the node's `next` before the node is freed, so its destructor finds no
        // chain to follow.
        chain = std::move(chain->next);
    }
}

}  // namespace sonoxa
