/// @file month_digest.cpp The game's digest: its tables as blocks of bytes, or (for older records)
/// field by field.
#include "engine/month_digest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

namespace {

// The older digest, kept to check the records that carry it.
// A fast mix of 64-bit words in four lanes (no lane waits for another's multiply). Money is taken
// by its value, never with the padding of its extended format; tables of whole numbers, singles
// and flags by their bytes.
class Digest {
public:
    static void Mix(uint64_t& lane, uint64_t v)
    {
        lane = (lane ^ v) * 0x9E3779B97F4A7C15ull;
        lane ^= lane >> 29;
    }
    static uint64_t Pair(int32_t a, int32_t b)
    {
        return uint64_t{static_cast<uint32_t>(a)} | uint64_t{static_cast<uint32_t>(b)} << 32;
    }
    void Add(uint64_t v) { Mix(lanes_[next_++ & 3], v); }
    void Add(int32_t a, int32_t b) { Add(Pair(a, b)); }
    void Add(float f) { Add(uint64_t{std::bit_cast<uint32_t>(f)}); }
    void Add(long double v)
    {
        // The 64-bit mantissa and the sign and exponent of the x87 format, never its padding.
        uint64_t mantissa = 0;
        uint16_t exponent = 0;
        std::memcpy(&mantissa, &v, sizeof mantissa);
        std::memcpy(&exponent, reinterpret_cast<const char*>(&v) + sizeof mantissa, sizeof exponent);
        Add(mantissa);
        Add(uint64_t{exponent});
    }
    void Add(const std::string& text)
    {
        Add(static_cast<uint64_t>(text.size()) | uint64_t{0x5A} << 56);
        uint64_t word = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            word = word << 8 | static_cast<unsigned char>(text[i]);
            if (i % 8 == 7) {
                Add(word);
                word = 0;
            }
        }
        Add(word);
    }
    /// A whole table of whole numbers (or singles): two values a word, four words a step, so
    /// that the four lanes run side by side.
    template <typename Table>
    void AddTable(const Table& table)
    {
        constexpr std::size_t n = sizeof(Table) / sizeof(int32_t);
        static_assert(sizeof(Table) % sizeof(int32_t) == 0);
        std::array<int32_t, n> flat;
        std::memcpy(flat.data(), &table, sizeof(Table));
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8)
            for (std::size_t lane = 0; lane < 4; ++lane)
                Mix(lanes_[lane], Pair(flat[i + 2 * lane], flat[i + 2 * lane + 1]));
        for (; i < n; ++i)
            Add(flat[i], 0);
    }
    /// A table of money: each value's mantissa and its sign and exponent.
    template <typename Table>
    void AddMoney(const Table& table)
    {
        constexpr std::size_t n = sizeof(Table) / sizeof(long double);
        std::array<long double, n> flat;
        std::memcpy(flat.data(), &table, sizeof(Table));
        std::size_t i = 0;
        for (; i + 2 <= n; i += 2)
            for (std::size_t k = 0; k < 2; ++k) {
                uint64_t mantissa = 0;
                uint16_t exponent = 0;
                std::memcpy(&mantissa, &flat[i + k], sizeof mantissa);
                std::memcpy(&exponent, reinterpret_cast<const char*>(&flat[i + k]) + sizeof mantissa, sizeof exponent);
                Mix(lanes_[2 * k], mantissa);
                Mix(lanes_[2 * k + 1], exponent);
            }
        for (; i < n; ++i)
            Add(flat[i]);
    }
    template <typename T, std::size_t N>
    void Add(const std::array<T, N>& values)
    {
        if constexpr (std::is_same_v<T, int32_t>) {
            std::size_t i = 0;
            for (; i + 1 < N; i += 2)
                Add(values[i], values[i + 1]);
            if (i < N)
                Add(values[i], 0);
        } else if constexpr (std::is_same_v<T, bool>) {
            uint64_t bits = 0;
            for (std::size_t i = 0; i < N; ++i)
                bits |= uint64_t{values[i]} << (i % 64);
            Add(bits);
        } else if constexpr (std::is_same_v<T, float>) {
            std::size_t i = 0;
            for (; i + 1 < N; i += 2)
                Add(std::bit_cast<int32_t>(values[i]), std::bit_cast<int32_t>(values[i + 1]));
            if (i < N)
                Add(values[i]);
        } else {
            for (const T& v : values)
                Add(v);
        }
    }
    void Add(bool b) { Add(uint64_t{b ? 1u : 2u}); }
    void Add(double d) { Add(std::bit_cast<uint64_t>(d)); }

    uint64_t Value() const
    {
        uint64_t h = 0xCBF29CE484222325ull;
        for (const uint64_t lane : lanes_) {
            h = (h ^ lane) * 0x100000001B3ull;
            h ^= h >> 31;
        }
        return h == 0 ? 1 : h;
    }

private:
    uint64_t lanes_[4] = {1, 2, 3, 4};
    std::size_t next_ = 0;
};

// The values of a table of tables.
template <typename T>
struct Element {
    using Type = T;
};
template <typename T, std::size_t N>
struct Element<std::array<T, N>> {
    using Type = typename Element<T>::Type;
};

// The digest of today's records. Every table is taken as the bytes of its values, sixteen at a
// time, in four sums that do not wait for one another. Each pair of words is keyed by its place
// in the game, so that two values that swap places change the digest.
class BlockDigest {
public:
    /// A single word; single words and texts wait in a buffer and are taken in steps like the
    /// tables.
    void Word(uint64_t w)
    {
        if (staged_ == sizeof stage_)
            Flush();
        std::memcpy(stage_ + staged_, &w, sizeof w);
        staged_ += sizeof w;
    }
    /// A table of whole numbers, singles or flags: its bytes as they lie (none of them pads).
    template <typename Table>
    void Values(const Table& table)
    {
        using Value = typename Element<Table>::Type;
        static_assert(std::has_unique_object_representations_v<Value> || std::is_same_v<Value, float>,
                      "only tables without padding are taken by their bytes");
        Bytes(reinterpret_cast<const unsigned char*>(&table), sizeof(Table));
    }
    /// A table of money: each value's 64-bit mantissa, and its sign and exponent four to a word,
    /// never the padding of the extended format.
    template <typename Table>
    void Money(const Table& table)
    {
        constexpr std::size_t n = sizeof(Table) / sizeof(long double);
        static_assert(n % 4 == 0);
        const auto* values = reinterpret_cast<const unsigned char*>(&table);
        std::array<uint64_t, n / 4 * 5> words;
        for (std::size_t i = 0; i < n; i += 4) {
            uint64_t exponents = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                const unsigned char* v = values + (i + k) * sizeof(long double);
                uint16_t exponent = 0;
                std::memcpy(&words[i / 4 * 5 + k], v, sizeof(uint64_t));
                std::memcpy(&exponent, v + sizeof(uint64_t), sizeof exponent);
                exponents |= uint64_t{exponent} << (16 * k);
            }
            words[i / 4 * 5 + 4] = exponents;
        }
        Flush();
        Words(reinterpret_cast<const unsigned char*>(words.data()), words.size());
    }
    /// A text: its length, then its bytes, filled with zeros to a whole word.
    void Text(const std::string& text)
    {
        Word(text.size());
        const char* bytes = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const std::size_t n = std::min(left, sizeof stage_ - staged_);
            std::memcpy(stage_ + staged_, bytes, n);
            staged_ += n;
            bytes += n;
            left -= n;
            if (staged_ == sizeof stage_)
                Flush();
        }
        const std::size_t fill = (8 - staged_ % 8) % 8;
        std::memset(stage_ + staged_, 0, fill);
        staged_ += fill;
    }

    uint64_t Value()
    {
        Flush();
        uint64_t h = words_ * kStep;
        for (const uint64_t lane : acc_)
            h = Avalanche(h ^ Avalanche(lane)) * kStep;
        h = Avalanche(h);
        return h == 0 ? 1 : h;
    }

private:
    static constexpr uint64_t kStep = 0x9E3779B97F4A7C15ull;
    static constexpr uint64_t kLaneKeys[4] = {0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull, 0x8EBC6AF09C88C6E3ull,
                                              0x589965CC75374CC3ull};

    // Two words multiplied whole, one keyed with its lane, one with the chain so far; the
    // product's halves folded together: one multiply takes sixteen bytes.
    static void Take(uint64_t& acc, uint64_t w0, uint64_t w1, uint64_t laneKey)
    {
        const unsigned __int128 p =
            static_cast<unsigned __int128>(w0 ^ laneKey) * static_cast<unsigned __int128>(w1 ^ acc);
        acc = static_cast<uint64_t>(p) ^ static_cast<uint64_t>(p >> 64);
    }
    static uint64_t Avalanche(uint64_t h)
    {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }
    void Flush()
    {
        Words(stage_, staged_ / 8);
        staged_ = 0;
    }
    /// `count` words at `bytes`: whole steps of eight, the four chains side by side, then the
    /// rest.
    void Words(const unsigned char* bytes, std::size_t count)
    {
        uint64_t a0 = acc_[0], a1 = acc_[1], a2 = acc_[2], a3 = acc_[3];
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            uint64_t w[8];
            std::memcpy(w, bytes + 8 * i, sizeof w);
            Take(a0, w[0], w[1], kLaneKeys[0]);
            Take(a1, w[2], w[3], kLaneKeys[1]);
            Take(a2, w[4], w[5], kLaneKeys[2]);
            Take(a3, w[6], w[7], kLaneKeys[3]);
        }
        // At most seven words are left, taken as four pairs, the last filled with zero and the
        // count of words left.
        const std::size_t left = count - i;
        if (left > 0) {
            uint64_t w[8] = {};
            std::memcpy(w, bytes + 8 * i, 8 * left);
            w[7] ^= left << 56;
            Take(a0, w[0], w[1], kLaneKeys[0]);
            Take(a1, w[2], w[3], kLaneKeys[1]);
            Take(a2, w[4], w[5], kLaneKeys[2]);
            Take(a3, w[6], w[7], kLaneKeys[3]);
        }
        acc_ = {a0, a1, a2, a3};
        words_ += count;
    }
    void Bytes(const unsigned char* bytes, std::size_t size)
    {
        Flush();
        Words(bytes, size / 8);
        if (size % 8 != 0) {
            uint64_t w = 0;
            std::memcpy(&w, bytes + size / 8 * 8, size % 8);
            Word(w);
        }
    }

    std::array<uint64_t, 4> acc_ = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                                    0x082EFA98EC4E6C89ull};
    uint64_t words_ = 0;
    unsigned char stage_[512];
    std::size_t staged_ = 0;  ///< bytes waiting in `stage_`, always whole words
};

}  // namespace

// A new field of the game must be added to both digests, or two games that differ in it look
// alike.
static_assert(sizeof(GameData) == 19712, "GameData changed: add the new field to MonthDigest");

namespace {

uint64_t FieldsDigest(const GameState& s)
{
    Digest d;
    d.Add(s.GameActive);
    d.Add(s.MapNumber, s.MonthCount);
    d.Add(s.CurrentCompany, s.SelectedTown);
    d.Add(s.PlayerCompany);
    d.Add(s.PlayerTown);
    d.Add(s.TwoPlayer);
    d.Add(s.ExpertMode);
    d.Add(s.DelayBuilding);
    d.Add(s.EventsOn);
    d.Add(s.ReduceCapacities);
    d.Add(s.WinningShare);
    d.Add(s.BrandOffered);
    d.Add(s.TownName);
    d.Add(s.Demand);
    d.Add(s.Wages);
    d.Add(s.CompanyName);
    for (int c = 0; c < kCompanies; ++c)
        d.Add(s.BrandName[c]);
    d.AddTable(s.Quality);
    d.AddTable(s.CostFactor);
    d.AddTable(s.Price);
    d.AddTable(s.Capacity);
    d.AddTable(s.Stock);
    d.AddTable(s.Supply);
    d.AddTable(s.Sales);
    d.AddTable(s.ConstructionPipeline);
    d.AddTable(s.StandingOrder);
    d.AddTable(s.HasDepot);
    d.AddMoney(s.ProductionCost);
    d.AddMoney(s.Account);
    d.Add(s.Program.Rng.State());
    return d.Value();
}

uint64_t BlocksDigest(const GameState& s)
{
    BlockDigest d;
    // The single values, packed so that no padding between them is read.
    d.Word(uint64_t{s.GameActive} | uint64_t{s.TwoPlayer} << 1 | uint64_t{s.ExpertMode} << 2 |
           uint64_t{s.DelayBuilding} << 3 | uint64_t{s.EventsOn} << 4 | uint64_t{s.ReduceCapacities} << 5);
    d.Word(uint64_t{static_cast<uint32_t>(s.MapNumber)} | uint64_t{static_cast<uint32_t>(s.MonthCount)} << 32);
    d.Word(uint64_t{static_cast<uint32_t>(s.CurrentCompany)} | uint64_t{static_cast<uint32_t>(s.SelectedTown)} << 32);
    d.Values(s.PlayerCompany);
    d.Values(s.PlayerTown);
    d.Word(std::bit_cast<uint64_t>(s.WinningShare));
    d.Values(s.BrandOffered);
    for (const std::string& name : s.TownName)
        d.Text(name);
    d.Values(s.Demand);
    d.Values(s.Wages);
    for (const std::string& name : s.CompanyName)
        d.Text(name);
    for (const auto& names : s.BrandName)
        for (const std::string& name : names)
            d.Text(name);
    d.Values(s.Quality);
    d.Values(s.CostFactor);
    d.Values(s.Price);
    d.Values(s.Capacity);
    d.Values(s.Stock);
    d.Values(s.Supply);
    d.Values(s.Sales);
    d.Values(s.ConstructionPipeline);
    d.Values(s.StandingOrder);
    d.Values(s.HasDepot);
    d.Money(s.ProductionCost);
    d.Money(s.Account);
    d.Word(s.Program.Rng.State());
    return d.Value();
}

}  // namespace

uint64_t MonthDigest(const GameState& s, DigestKind kind)
{
    return kind == DigestKind::Fields ? FieldsDigest(s) : BlocksDigest(s);
}
