// Compressed archive members: the encoder.
//
// The coded stream is literal bytes, with the marker byte doubled, and copy
// codes: marker, c, [x], [distance - 1 in 1 to 3 bytes]. c codes e (c = e
// below the marker, e + 1 from it on): length - 4 in bits 3..7 (and x << 5
// when bit 2 is set), and in bits 0..1 how many distance bytes follow, 3
// meaning none: the distance is then the previous copy's plus one.
#include "tools/kpz/block_encoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/archive_format.h"

namespace {

constexpr size_t kMinMatch = 4;
constexpr int kMaxHashBits = 17;
constexpr int kMaxChain = 96;
constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

struct Match {
    size_t length = 0;
    size_t distance = 0;
};

uint32_t hash_at(const uint8_t* p, int bits) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - bits);
}

// Small inputs get small hash tables.
int hash_bits_for(size_t size) {
    int bits = 8;
    while (bits < kMaxHashBits && (size_t{1} << bits) < size) ++bits;
    return bits;
}

struct Encoder {
    const uint8_t* data;
    size_t size;
    uint8_t marker;
    int hash_bits;
    std::vector<uint32_t> head;
    std::vector<uint32_t> chain;  // previous position of the same hash, by position & mask
    size_t mask;
    size_t previous_distance = 0;
    std::vector<uint8_t> out;

    Encoder(const uint8_t* d, size_t n, uint8_t m)
        : data(d), size(n), marker(m), hash_bits(hash_bits_for(n)), head(size_t{1} << hash_bits, kNoPosition) {
        size_t window = 1;
        while (window < std::min(std::max<size_t>(n, 1), kMaxCopyDistance)) window <<= 1;
        chain.assign(window, kNoPosition);
        mask = window - 1;
    }

    void insert(size_t pos) {
        if (pos + kMinMatch > size) return;
        const uint32_t h = hash_at(data + pos, hash_bits);
        chain[pos & mask] = head[h];
        head[h] = static_cast<uint32_t>(pos);
    }

    size_t match_length(size_t pos, size_t from) const {
        const size_t limit = std::min(kMaxCopyLength, size - pos);
        size_t n = 0;
        while (n < limit && data[from + n] == data[pos + n]) ++n;
        return n;
    }

    // A copy that would need e = 255 (a long length whose low bits are all
    // set, with the distance implied) cannot be coded: it gives up one byte.
    Match codable(Match m) const {
        const size_t field = m.length - kMinMatch;
        if (m.distance == previous_distance + 1 && field > 31 && (field & 31) == 31) --m.length;
        return m;
    }

    size_t copy_cost(const Match& m) const {
        const size_t field = m.length - kMinMatch;
        size_t cost = 2 + (field > 31 ? 1 : 0);
        if (m.distance != previous_distance + 1) {
            const size_t value = m.distance - 1;
            cost += value < 0x100 ? 1 : value < 0x10000 ? 2 : 3;
        }
        return cost;
    }

    size_t literal_cost(size_t pos, size_t length) const {
        size_t cost = length;
        for (size_t k = 0; k < length; ++k) cost += data[pos + k] == marker ? 1 : 0;
        return cost;
    }

    // What taking the copy saves over literal bytes; 0 when it does not pay.
    size_t gain(size_t pos, const Match& m) const {
        if (m.length < kMinMatch) return 0;
        const size_t literal = literal_cost(pos, m.length);
        const size_t copy = copy_cost(m);
        return literal > copy ? literal - copy : 0;
    }

    void consider(size_t pos, size_t distance, Match& best) const {
        if (distance == 0 || distance > pos || distance > kMaxCopyDistance) return;
        const size_t from = pos - distance;
        if (best.length > 0 && (pos + best.length >= size || data[from + best.length] != data[pos + best.length])) {
            return;
        }
        const size_t length = match_length(pos, from);
        if (length < kMinMatch) return;
        const Match m = codable({length, distance});
        if (m.length > best.length || (m.length == best.length && copy_cost(m) < copy_cost(best))) best = m;
    }

    // The best copy for the bytes at `pos` (positions before it are in the chains).
    Match find(size_t pos) const {
        Match best;
        if (pos + kMinMatch > size) return best;
        consider(pos, previous_distance + 1, best);
        uint32_t candidate = head[hash_at(data + pos, hash_bits)];
        for (int steps = 0; candidate != kNoPosition && steps < kMaxChain; ++steps) {
            if (candidate >= pos || pos - candidate > kMaxCopyDistance || pos - candidate > mask) break;
            consider(pos, pos - candidate, best);
            if (best.length == kMaxCopyLength) break;
            const uint32_t next = chain[candidate & mask];
            if (next != kNoPosition && next >= candidate) break;  // overwritten by a newer position
            candidate = next;
        }
        return best;
    }

    void emit_literal(uint8_t b) {
        out.push_back(b);
        if (b == marker) out.push_back(b);
    }

    void emit_copy(const Match& m) {
        const size_t field = m.length - kMinMatch;
        const bool extended = field > 31;
        const bool implied = m.distance == previous_distance + 1;
        const size_t value = m.distance - 1;
        const unsigned kind = implied ? 3u : value < 0x100 ? 0u : value < 0x10000 ? 1u : 2u;
        const unsigned e = static_cast<unsigned>((field & 31) << 3) | (extended ? 4u : 0u) | kind;
        out.push_back(marker);
        out.push_back(static_cast<uint8_t>(e < marker ? e : e + 1));
        if (extended) out.push_back(static_cast<uint8_t>(field >> 5));
        if (!implied) {
            for (unsigned k = 0; k <= kind; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
        }
        previous_distance = m.distance;
    }

    void run() {
        size_t pos = 0;
        Match pending;
        bool have_pending = false;
        while (pos < size) {
            const Match m = have_pending ? pending : find(pos);
            have_pending = false;
            insert(pos);
            const size_t g = gain(pos, m);
            if (g > 0 && pos + 1 < size) {
                const Match later = find(pos + 1);
                if (gain(pos + 1, later) > g) {
                    emit_literal(data[pos]);
                    ++pos;
                    pending = later;
                    have_pending = true;
                    continue;
                }
            }
            if (g > 0) {
                emit_copy(m);
                for (size_t k = pos + 1; k < pos + m.length; ++k) insert(k);
                pos += m.length;
            } else {
                emit_literal(data[pos]);
                ++pos;
            }
        }
    }
};

void put32(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

uint8_t choose_marker_byte(const uint8_t* data, size_t size) {
    std::array<uint64_t, 256> counts{};
    for (size_t i = 0; i < size; ++i) ++counts[data[i]];
    return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

std::vector<uint8_t> encode_compressed_block(const uint8_t* data, size_t size) {
    const uint8_t marker = choose_marker_byte(data, size);
    Encoder encoder(data, size, marker);
    encoder.out.resize(kCompressedBlockHeaderBytes);
    encoder.out.reserve(size / 2 + 64);
    encoder.run();
    std::vector<uint8_t> block = std::move(encoder.out);
    put32(&block[0], size);
    put32(&block[4], block.size());
    block[8] = marker;
    return block;
}
