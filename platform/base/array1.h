// Fixed-size arrays indexed from 1, as the stored layouts and the routines that
// walk them count their elements. Test builds check every index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace orv {

[[noreturn]] inline void array1_index_fault(long index, long lo, long hi) {
    std::fprintf(stderr, "index %ld outside %ld..%ld\n", index, lo, hi);
    std::abort();
}

// Elements Lo..Hi (Lo is 1 unless a layout counts from another first index).
template <typename T, long Hi, long Lo = 1>
struct Array1 {
    static_assert(Hi >= Lo, "empty array");
    static constexpr long lo = Lo;
    static constexpr long hi = Hi;
    static constexpr std::size_t count = static_cast<std::size_t>(Hi - Lo + 1);

    std::array<T, count> v{};

    constexpr T& operator[](long i) { check(i); return v[static_cast<std::size_t>(i - Lo)]; }
    constexpr const T& operator[](long i) const { check(i); return v[static_cast<std::size_t>(i - Lo)]; }
    constexpr T& operator()(long i) { return (*this)[i]; }
    constexpr const T& operator()(long i) const { return (*this)[i]; }

    constexpr T* data() { return v.data(); }
    constexpr const T* data() const { return v.data(); }
    static constexpr std::size_t size() { return count; }
    constexpr auto begin() { return v.begin(); }
    constexpr auto end() { return v.end(); }
    constexpr auto begin() const { return v.begin(); }
    constexpr auto end() const { return v.end(); }
    constexpr void fill(const T& x) { v.fill(x); }
    constexpr bool operator==(const Array1&) const = default;

private:
    static constexpr void check([[maybe_unused]] long i) {
#if defined(ORV_CHECKED_ARRAYS)
        if (i < Lo || i > Hi) array1_index_fault(i, Lo, Hi);
#endif
    }
};

// Two indices, both from 1: element (i, j) with i fastest, as the stored
// column-major tables lay them out.
template <typename T, long N1, long N2>
struct Array2 {
    std::array<T, static_cast<std::size_t>(N1 * N2)> v{};

    constexpr T& operator()(long i, long j) { check(i, j); return v[idx(i, j)]; }
    constexpr const T& operator()(long i, long j) const { check(i, j); return v[idx(i, j)]; }
    constexpr T* data() { return v.data(); }
    constexpr const T* data() const { return v.data(); }
    static constexpr std::size_t size() { return static_cast<std::size_t>(N1 * N2); }
    constexpr void fill(const T& x) { v.fill(x); }
    constexpr bool operator==(const Array2&) const = default;

private:
    static constexpr std::size_t idx(long i, long j) {
        return static_cast<std::size_t>((i - 1) + (j - 1) * N1);
    }
    static constexpr void check([[maybe_unused]] long i, [[maybe_unused]] long j) {
#if defined(ORV_CHECKED_ARRAYS)
        if (i < 1 || i > N1) array1_index_fault(i, 1, N1);
        if (j < 1 || j > N2) array1_index_fault(j, 1, N2);
#endif
    }
};

}  // namespace orv
