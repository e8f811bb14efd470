#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetText.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/TypeName.hpp"

namespace engine {

// How a value of type T travels as a remote-call argument. The layer knows the plain values;
// the game adds its records by specialising this template next to their writers and readers.
// Each specialisation has Write, Read, kMinBytes (the fewest bytes one value takes, used to
// check a list's count against the bytes left) and Name (how the protocol listing shows it).
template <class T>
struct NetCodec;

// The name of a parameter type in the protocol listing: its codec's, else the C++ type's.
template <class T>
std::string WireTypeName() {
    if constexpr (requires { NetCodec<T>::Name(); })
        return NetCodec<T>::Name();
    else
        return TypeName<T>();
}

template <class... P>
std::vector<std::string> WireTypeNames() {
    return {WireTypeName<P>()...};
}

template <>
struct NetCodec<bool> {
    static std::string Name() { return "bool"; }
    static constexpr std::size_t kMinBytes = 1;
    static void Write(NetWriter& w, bool v) { w.WriteFlag(v); }
    static bool Read(NetReader& r) { return r.ReadFlag(); }
};

template <>
struct NetCodec<std::int32_t> {
    static std::string Name() { return "int32"; }
    static constexpr std::size_t kMinBytes = 4;
    static void Write(NetWriter& w, std::int32_t v) { w.WriteInt32(v); }
    static std::int32_t Read(NetReader& r) { return r.ReadInt32(); }
};

template <>
struct NetCodec<std::uint32_t> {
    static std::string Name() { return "uint32"; }
    static constexpr std::size_t kMinBytes = 4;
    static void Write(NetWriter& w, std::uint32_t v) { w.WriteUInt32(v); }
    static std::uint32_t Read(NetReader& r) { return r.ReadUInt32(); }
};

template <>
struct NetCodec<float> {
    static std::string Name() { return "float"; }
    static constexpr std::size_t kMinBytes = 4;
    static void Write(NetWriter& w, float v) { w.WriteFloat(v); }
    static float Read(NetReader& r) { return r.ReadFloat(); }
};

// A text that may be absent.
template <>
struct NetCodec<NetText> {
    static std::string Name() { return "text"; }
    static constexpr std::size_t kMinBytes = 2;
    static void Write(NetWriter& w, const NetText& v) { w.WriteText(v); }
    static NetText Read(NetReader& r) { return r.ReadText(); }
};

// A plain string parameter always sends a text; "no text" arrives as the empty string.
template <>
struct NetCodec<std::string> {
    static std::string Name() { return "string"; }
    static constexpr std::size_t kMinBytes = 2;
    static void Write(NetWriter& w, const std::string& v) { w.WriteText(std::string_view(v)); }
    static std::string Read(NetReader& r) { return r.ReadText().value_or(std::string()); }
};

template <>
struct NetCodec<Vec3> {
    static std::string Name() { return "vector3"; }
    static constexpr std::size_t kMinBytes = 12;
    static void Write(NetWriter& w, const Vec3& v) { w.WriteVector(v); }
    static Vec3 Read(NetReader& r) { return r.ReadVector(); }
};

template <>
struct NetCodec<Quat> {
    static std::string Name() { return "rotation"; }
    static constexpr std::size_t kMinBytes = 16;
    static void Write(NetWriter& w, const Quat& v) { w.WriteRotation(v); }
    static Quat Read(NetReader& r) { return r.ReadRotation(); }
};

// A list or array that may be absent: an int32 count (-1 for none), then the elements.
template <class T>
struct NetCodec<std::optional<std::vector<T>>> {
    static std::string Name() { return "list<" + WireTypeName<T>() + ">"; }
    static constexpr std::size_t kMinBytes = 4;
    static void Write(NetWriter& w, const std::optional<std::vector<T>>& list) {
        if (!list) {
            w.WriteCount(std::nullopt);
            return;
        }
        w.WriteCount(list->size());
        if (w.Failed()) return;
        for (const T& element : *list) NetCodec<T>::Write(w, element);
    }
    static std::optional<std::vector<T>> Read(NetReader& r) {
        const auto count = r.ReadCount(NetCodec<T>::kMinBytes);
        if (!count) return std::nullopt;
        std::vector<T> list;
        list.reserve(*count);
        for (std::size_t i = 0; i < *count && !r.Failed(); ++i)
            list.push_back(NetCodec<T>::Read(r));
        if (r.Failed()) return std::nullopt;
        return list;
    }
};

}  // namespace engine
