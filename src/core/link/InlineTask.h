// A copyable `void()` callable that keeps callables of up to kInlineSize bytes inside
// itself instead of on the heap. The scheduler's tasks are posted by the million during
// a transfer (a few per handshake cycle), and std::function holds only 16 bytes inline:
// a task capturing a weak pointer and a byte already allocated. Larger callables still
// work; they are stored on the heap as std::function would.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace ctl {

class InlineTask {
public:
    static constexpr std::size_t kInlineSize = 48;

    InlineTask() noexcept = default;
    InlineTask(std::nullptr_t) noexcept {}

    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineTask> && std::is_invocable_v<D&>>>
    InlineTask(F&& callable) { // NOLINT: converts like std::function
        if constexpr (std::is_same_v<D, std::function<void()>> || std::is_pointer_v<D>) {
            if (!callable) return; // an empty function stays an empty task
        }
        if constexpr (fitsInline<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(callable));
            ops_ = &inlineOps<D>;
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(callable));
            ops_ = &heapOps<D>;
        }
    }

    InlineTask(const InlineTask& other) {
        if (other.ops_) other.ops_->copy(other.storage_, storage_);
        ops_ = other.ops_;
    }
    InlineTask(InlineTask&& other) noexcept {
        if (other.ops_) other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    InlineTask& operator=(const InlineTask& other) {
        if (this != &other) *this = InlineTask(other);
        return *this;
    }
    InlineTask& operator=(InlineTask&& other) noexcept {
        if (this != &other) {
            reset();
            if (other.ops_) other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
        return *this;
    }
    InlineTask& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineTask() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return ops_ == nullptr; }

    void operator()() const {
        if (!ops_) throw std::bad_function_call();
        ops_->call(const_cast<unsigned char*>(storage_));
    }

private:
    struct Ops {
        void (*call)(unsigned char* storage);
        void (*copy)(const unsigned char* from, unsigned char* to);
        void (*move)(unsigned char* from, unsigned char* to) noexcept; // leaves `from` destroyed
        void (*destroy)(unsigned char* storage) noexcept;
    };

    template <typename D>
    static constexpr bool fitsInline() {
        return sizeof(D) <= kInlineSize && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <typename D>
    static D& inlineObject(unsigned char* storage) { return *std::launder(reinterpret_cast<D*>(storage)); }
    template <typename D>
    static D*& heapPointer(unsigned char* storage) { return *reinterpret_cast<D**>(storage); }

    template <typename D>
    static constexpr Ops inlineOps{
        [](unsigned char* s) { inlineObject<D>(s)(); },
        [](const unsigned char* from, unsigned char* to) {
            ::new (static_cast<void*>(to)) D(inlineObject<D>(const_cast<unsigned char*>(from)));
        },
        [](unsigned char* from, unsigned char* to) noexcept {
            D& source = inlineObject<D>(from);
            ::new (static_cast<void*>(to)) D(std::move(source));
            source.~D();
        },
        [](unsigned char* s) noexcept { inlineObject<D>(s).~D(); },
    };
    template <typename D>
    static constexpr Ops heapOps{
        [](unsigned char* s) { (*heapPointer<D>(s))(); },
        [](const unsigned char* from, unsigned char* to) {
            heapPointer<D>(to) = new D(*heapPointer<D>(const_cast<unsigned char*>(from)));
        },
        [](unsigned char* from, unsigned char* to) noexcept { heapPointer<D>(to) = heapPointer<D>(from); },
        [](unsigned char* s) noexcept { delete heapPointer<D>(s); },
    };

    void reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

} // namespace ctl
