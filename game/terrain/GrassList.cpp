/*
 * Packs grass clumps into eight-byte records and unpacks them again. Parse checks the header
 * through Reader, then turns each record into a clump with Restore; Serialize writes the header
 * and runs each clump through Store. Positions become unsigned steps of a fixed scale and the
 * rotation becomes a 16-bit yaw, so Store followed by Restore is lossy, and Quantised exposes
 * exactly that round trip.
 */
#include "game/terrain/GrassList.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/core/ReadFileText.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
constexpr std::array<std::uint8_t, 4> Magic = {'F', 'H', 'G', 'R'};
constexpr std::uint16_t Version = 1;
constexpr std::uint16_t RecordSize = 8;
constexpr double TwoPi = 6.283185307179586;

// The members are in file order, which Parse and Serialize follow field by field.
struct Stored {
    std::uint16_t x, z, height, yaw;
};

// Rounds to the nearest step and throws rather than clamping, so a clump off the grid's range is
// not silently moved.
std::uint16_t Quantise(double value, const char* what) {
    double q = std::nearbyint(value);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(q >= 0 && q <= 65535)) throw std::out_of_range(std::string("grass ") + what);
    return static_cast<std::uint16_t>(q);
}

Stored Store(const GrassData& clump) {
    const engine::Quat& q = clump.rotation;
    // Dividing the half angle by pi gives whole turns: a 90 degree yaw has y = w, so atan2 is pi/4
    // and turns is 0.25, stored as 16384.
    double turns = std::atan2(double(q.y), double(q.w)) / (TwoPi / 2);  // yaw = 2 atan2(y, w)
    // Brings negative angles into range: -0.25 turns becomes 0.75.
    turns -= std::floor(turns);
    // For example, x = 400 is stored as 3200, and a height of 10 as (10 + 64) * 128 = 9472. Yaw is
    // masked instead of range-checked because a value just under one turn can round to 65536,
    // which is the same angle as 0.
    return {
        Quantise(clump.position.x / GrassList::PositionScale, "x"),
        Quantise(clump.position.z / GrassList::PositionScale, "z"),
        Quantise((clump.position.y - GrassList::HeightOffset) / GrassList::HeightScale, "height"),
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::nearbyint(turns * 65536)) &
                                   0xFFFFu)};
}

// Takes the scales as arguments because Parse uses those in the file's header, which need not
// equal the current constants.
GrassData Restore(const Stored& s, float scale, float offset, float heightScale) {
    float yaw = static_cast<float>(s.yaw / 65536.0 * TwoPi);
    return {engine::Vec3(scale * s.x, offset + heightScale * s.height, scale * s.z),
            glm::angleAxis(yaw, engine::Vec3(0, 1, 0))};
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A bounds-checked little-endian cursor. It keeps only a view of the bytes and a reference to the
// name, so both must outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& name)
        : bytes(bytes), name(name) {}
    std::uint32_t Uint(int size, const char* field) {
        // The subtraction cannot wrap, because at advances only after this check and so never
        // passes the end.
        if (bytes.size() - at < static_cast<std::size_t>(size)) Fail(field, "is cut short");
        std::uint32_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        at += static_cast<std::size_t>(size);
        return v;
    }
    float Positive(const char* field) {
        float f = std::bit_cast<float>(Uint(4, field));
        // A zero scale would collapse the clumps onto one coordinate, so it is refused along with
        // negatives, infinities and NaN.
        if (!std::isfinite(f) || f <= 0) Fail(field, "is not a positive number");
        return f;
    }
    float Finite(const char* field) {
        float f = std::bit_cast<float>(Uint(4, field));
        if (!std::isfinite(f)) Fail(field, "is not a finite number");
        return f;
    }
    std::size_t Left() const { return bytes.size() - at; }
    [[noreturn]] void Fail(const char* field, const std::string& detail) const {
        throw TableError(name, "", field, detail);
    }

private:
    std::span<const std::uint8_t> bytes;
    const std::string& name;
    std::size_t at = 0;
};
}  // namespace

std::vector<GrassData> GrassList::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::ReadFileText(file);
    if (!text)
        throw TableError(file.filename().string(), "", "", "cannot be read from " + file.string());
    return Parse({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()},
                 file.filename().string());
}

std::vector<GrassData> GrassList::Parse(std::span<const std::uint8_t> bytes,
                                        const std::string& name) {
    Reader r(bytes, name);
    for (std::uint8_t m : Magic)
        if (r.Uint(1, "magic") != m) r.Fail("magic", "is not a grass list");
    if (r.Uint(2, "version") != Version) r.Fail("version", "is not 1");
    if (r.Uint(2, "recordSize") != RecordSize) r.Fail("recordSize", "is not 8");
    std::uint32_t count = r.Uint(4, "count");
    // Checked before memory is reserved for the clumps.
    if (count > MaxCount) r.Fail("count", "is too large");
    float scale = r.Positive("positionScale");
    float offset = r.Finite("heightOffset");
    float heightScale = r.Positive("heightScale");
    // Demands an exact fit, so both a truncated list and trailing bytes are refused: 3 clumps need
    // 24 bytes after the header.
    if (r.Left() != std::size_t{count} * RecordSize) r.Fail("clumps", "do not match the count");
    std::vector<GrassData> clumps;
    clumps.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Stored s{};
        s.x = static_cast<std::uint16_t>(r.Uint(2, "x"));
        s.z = static_cast<std::uint16_t>(r.Uint(2, "z"));
        s.height = static_cast<std::uint16_t>(r.Uint(2, "height"));
        s.yaw = static_cast<std::uint16_t>(r.Uint(2, "yaw"));
        clumps.push_back(Restore(s, scale, offset, heightScale));
    }
    return clumps;
}

std::vector<std::uint8_t> GrassList::Serialize(const std::vector<GrassData>& clumps) {
    if (clumps.size() > MaxCount) throw std::out_of_range("too many grass clumps");
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    PutU16(out, Version);
    PutU16(out, RecordSize);
    PutU32(out, static_cast<std::uint32_t>(clumps.size()));
    // The order must match Parse, which reads position scale, height offset, then height scale.
    for (float f : {PositionScale, HeightOffset, HeightScale})
        PutU32(out, std::bit_cast<std::uint32_t>(f));
    out.reserve(out.size() + clumps.size() * RecordSize);
    for (const GrassData& clump : clumps) {
        Stored s = Store(clump);
        for (std::uint16_t v : {s.x, s.z, s.height, s.yaw}) PutU16(out, v);
    }
    return out;
}

// Uses the current constants, the same ones Serialize puts in the header, so the result equals
// what Parse returns for this clump.
GrassData GrassList::Quantised(const GrassData& clump) {
    return Restore(Store(clump), PositionScale, HeightOffset, HeightScale);
}

}  // namespace game
