#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "common/abi/ConvertJob.h"

namespace sonoxa {

// First in, first out list of conversion jobs behind a permanent empty head node. Several
// pool workers pop at once while the GUI thread pushes, counts and clears: every operation on
// the links holds the queue's lock.
class JobQueue {
  public:
    JobQueue();
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    void Push(const ConvertJob& job);
    // Copies the oldest job out and drops it; false when the queue is empty.
    bool Pop(ConvertJob& out);
    bool IsEmpty() const;
    int Count() const;
    void Clear();
    // Reorders the jobs by `key`, largest first, keeping the order of equal keys; the jobs are
    // relinked, not copied.
    void orderLargestFirst(const std::function<double(const ConvertJob&)>& key);

  private:
    struct Node {
        ConvertJob job{};
        std::unique_ptr<Node> next;
    };

    mutable std::mutex lock_;
    Node head_;
    Node* tail_ = &head_;
};

}  // namespace sonoxa
