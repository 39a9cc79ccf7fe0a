// Formatted records: a run-time interpreter of Fortran edit descriptors, list-directed
// (free-form) reads and writes, and the typed item lists that feed them.
//
// Formats are strings ("(20A1,15I5)", "(i" + L + ")", "(1H ,A67)"), parsed at each call.
// Supported: Iw, Iw.m, Fw.d, Ew.d[Ee], Gw.d[Ee], A, Aw, nX, nH, quoted literals, "/",
// ":", kP, repeat counts and nested groups, in either case; format reversion when the
// list outlasts the format.
//
// Output: right-aligned; rounding half away from zero on the exact binary value; the
// leading zero before the point written when the field has room for it; a field too
// narrow is filled with "*"; a negative value keeps its sign even when it rounds to 0.
// Input: blanks in numeric fields are ignored ("1 2" reads 12; an empty field is 0);
// a comma ends a numeric field; Fw.d without a point implies d decimals; the exponent
// may come without its letter ("1-2" is 1E-2); a record shorter than its format reads
// as if padded with blanks; a field its descriptor cannot read is IOS_BAD_DATA.
//
// Items: REAL is float, DOUBLE PRECISION double, INTEGER*2 int16_t, INTEGER int32_t.
// Texts are raw OEM bytes. A std::string item is a text of variable length: on output
// its whole content, on input "A" takes the rest of the record, "Aw" w characters, a
// list-directed read the value as given. Fixed-length texts (CHARACTER*n) come from
// text(), texts(), chars() and fixed(); they are filled and cut the Fortran way.
// An item refers to its value and does not copy it: form item lists inside the call
// ({a, 2 * b, "text"}), never keep one that refers to temporaries.
#pragma once

#include "platform/base/array1.h"
#include "platform/io/iostat.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::io {

enum class ItemType : std::uint8_t { Int16, Int32, Float, Double, Chars, String };

// A run of `count` values of one type; for Chars each value is a text of `len` bytes.
struct ItemRef {
    ItemType type = ItemType::Int32;
    void* p = nullptr;          // std::string* for String
    std::size_t count = 1;
    std::size_t len = 0;        // Chars only
};

// Fixed-length texts: `count` texts of `len` bytes each, one after the other.
struct Texts {
    char* p;
    std::size_t count;
    std::size_t len;
};
struct ConstTexts {
    const char* p;
    std::size_t count;
    std::size_t len;
};

inline Texts text(char* p, std::size_t len) { return {p, 1, len}; }
inline ConstTexts text(const char* p, std::size_t len) { return {p, 1, len}; }
inline Texts texts(char* p, std::size_t count, std::size_t len) { return {p, count, len}; }
inline ConstTexts texts(const char* p, std::size_t count, std::size_t len) { return {p, count, len}; }
// Every character a text of its own, as a CHARACTER*1 array ("(80A1)").
inline Texts chars(std::string& s) { return {s.data(), s.size(), 1}; }
inline ConstTexts chars(std::string_view s) { return {s.data(), s.size(), 1}; }
// The string as CHARACTER*len: cut or blank-filled to len first.
inline Texts fixed(std::string& s, std::size_t len) {
    s.resize(len, ' ');
    return {s.data(), 1, len};
}

namespace detail {
template <typename T> struct NumType;
template <> struct NumType<std::int16_t> { static constexpr ItemType v = ItemType::Int16; };
template <> struct NumType<std::int32_t> { static constexpr ItemType v = ItemType::Int32; };
template <> struct NumType<float> { static constexpr ItemType v = ItemType::Float; };
template <> struct NumType<double> { static constexpr ItemType v = ItemType::Double; };
template <typename T>
concept Number = requires { NumType<T>::v; };
}  // namespace detail

// An item to be read: a variable or a range of variables.
class InItem {
public:
    template <detail::Number T>
    InItem(T& v) : r_{detail::NumType<T>::v, &v, 1, 0} {}
    template <detail::Number T>
    InItem(std::span<T> s) : r_{detail::NumType<T>::v, s.data(), s.size(), 0} {}
    template <detail::Number T>
    InItem(std::vector<T>& v) : r_{detail::NumType<T>::v, v.data(), v.size(), 0} {}
    template <detail::Number T, long Hi, long Lo>
    InItem(Array1<T, Hi, Lo>& a) : r_{detail::NumType<T>::v, a.data(), a.size(), 0} {}
    template <detail::Number T, long N1, long N2>
    InItem(Array2<T, N1, N2>& a) : r_{detail::NumType<T>::v, a.data(), a.size(), 0} {}
    template <long Hi, long Lo>
    InItem(Array1<char, Hi, Lo>& a) : r_{ItemType::Chars, a.data(), a.size(), 1} {}
    InItem(std::string& s) : r_{ItemType::String, &s, 1, 0} {}
    InItem(Texts t) : r_{ItemType::Chars, t.p, t.count, t.len} {}
    InItem(char&) = delete;  // a single character is text(&c, 1)
    InItem(bool&) = delete;

    const ItemRef& ref() const { return r_; }

private:
    ItemRef r_;
};

// An item to be written: a value, a variable or a range.
class OutItem {
public:
    template <detail::Number T>
    OutItem(const T& v) : r_{detail::NumType<T>::v, const_cast<T*>(&v), 1, 0} {}
    template <detail::Number T>
    OutItem(std::span<const T> s) : r_{detail::NumType<T>::v, const_cast<T*>(s.data()), s.size(), 0} {}
    template <detail::Number T>
    OutItem(std::span<T> s) : r_{detail::NumType<T>::v, s.data(), s.size(), 0} {}
    template <detail::Number T>
    OutItem(const std::vector<T>& v) : r_{detail::NumType<T>::v, const_cast<T*>(v.data()), v.size(), 0} {}
    template <detail::Number T, long Hi, long Lo>
    OutItem(const Array1<T, Hi, Lo>& a)
        : r_{detail::NumType<T>::v, const_cast<T*>(a.data()), a.size(), 0} {}
    template <detail::Number T, long N1, long N2>
    OutItem(const Array2<T, N1, N2>& a)
        : r_{detail::NumType<T>::v, const_cast<T*>(a.data()), a.size(), 0} {}
    template <long Hi, long Lo>
    OutItem(const Array1<char, Hi, Lo>& a)
        : r_{ItemType::Chars, const_cast<char*>(a.data()), a.size(), 1} {}
    OutItem(const std::string& s) : OutItem(std::string_view(s)) {}
    OutItem(std::string_view s) : r_{ItemType::Chars, const_cast<char*>(s.data()), 1, s.size()} {}
    OutItem(const char* s) : OutItem(std::string_view(s)) {}
    OutItem(Texts t) : r_{ItemType::Chars, t.p, t.count, t.len} {}
    OutItem(ConstTexts t) : r_{ItemType::Chars, const_cast<char*>(t.p), t.count, t.len} {}
    OutItem(const char&) = delete;  // a single character is text(&c, 1)
    OutItem(const bool&) = delete;

    const ItemRef& ref() const { return r_; }

private:
    ItemRef r_;  // never written through
};

using OutItems = std::span<const OutItem>;
using InItems = std::span<const InItem>;

// Where formatted records go and come from; the unit layer and internal files
// supply these. put/get answer an I/O status; get answers IOS_EOF at the end.
class RecordSink {
public:
    virtual int put(std::string_view record) = 0;
protected:
    ~RecordSink() = default;
};
class RecordSource {
public:
    virtual int get(std::string& record) = 0;
protected:
    ~RecordSource() = default;
};

// One formatted WRITE / READ statement. A READ takes at least one record.
int format_write(RecordSink& out, std::string_view fmt, OutItems items);
int format_read(RecordSource& in, std::string_view fmt, InItems items);
// List-directed WRITE (one record: a leading blank, then the items) and READ
// (values separated by blanks, commas or record ends; "r*v" repeats; ",," leaves an
// item unchanged; "/" ends the read and leaves the rest unchanged; texts quoted with
// ' or " or plain).
int list_write(RecordSink& out, OutItems items);
int list_read(RecordSource& in, InItems items);

// Internal files: one record held in a string.
// The record becomes exactly what the format writes ("/" is IOS_RECORD_OVERFLOW).
int write_internal(std::string& record, std::string_view fmt, std::initializer_list<OutItem> items = {});
int write_internal(std::string& record, std::string_view fmt, OutItems items);
// A fixed-length record (CHARACTER*n): blank-filled; output beyond it is IOS_RECORD_OVERFLOW.
int write_internal(std::span<char> record, std::string_view fmt, std::initializer_list<OutItem> items = {});
int read_internal(std::string_view record, std::string_view fmt, std::initializer_list<InItem> items);
int read_internal(std::string_view record, std::string_view fmt, InItems items);
int write_internal_list(std::string& record, std::initializer_list<OutItem> items);
int read_internal_list(std::string_view record, std::initializer_list<InItem> items);

}  // namespace orv::io
