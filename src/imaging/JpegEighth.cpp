#include "JpegEighth.h"

#include "JpegSegments.h"
#include "PictureLimits.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// ---- Huffman tables

// Codes up to this long are looked up in one step; longer ones (rare) are searched by length.
constexpr int FastBits = 12;

// A Huffman table for decoding: for each code, an entry the caller chose for its symbol (never 0).
class THuffmanTable {
public:
    using TEntryOf = uint32_t (*)(int length, int symbol);

    // counts[L - 1] codes of length L for the symbols in code order. False when the counts do not
    // make a code (one would be all ones or longer than its length allows).
    bool Build(const uint8_t *counts, const uint8_t *symbols, TEntryOf entryOf)
    {
        int index = 0;
        uint32_t code = 0;
        for (int length = 1; length <= 16; ++length) {
            maxCode_[length] = -1;
            firstIndex_[length] = index - int(code);
            for (int i = 0; i < counts[length - 1]; ++i, ++index, ++code) {
                if (code + 1 >= (1u << length))
                    return false;
                entries_[index] = entryOf(length, symbols[index]);
                if (length <= FastBits) {
                    const int shift = FastBits - length;
                    std::fill(fast_.begin() + (code << shift), fast_.begin() + ((code + 1) << shift), entries_[index]);
                }
                maxCode_[length] = int32_t(code);
            }
            code <<= 1;
        }
        return true;
    }

    // Where the lookup bits hold a second whole code after the first, join(first, second) makes
    // the entry of the two.
    void JoinPairs(uint32_t (*join)(uint32_t first, uint32_t second), int (*bitsOf)(uint32_t entry))
    {
        const std::array<uint32_t, 1 << FastBits> single = fast_;
        for (size_t bits = 0; bits < single.size(); ++bits) {
            const uint32_t first = single[bits];
            const int used = first ? bitsOf(first) : FastBits;
            if (used >= FastBits)
                continue;
            const uint32_t second = single[(bits << used) & (single.size() - 1)];
            if (second && bitsOf(second) <= FastBits - used)
                fast_[bits] = join(first, second);
        }
    }

    // The entry of the code at the head of window (left-aligned, at least 16 bits valid); 0 when
    // the bits start no code of the table.
    uint32_t Entry(uint64_t window) const
    {
        const uint32_t fast = fast_[window >> (64 - FastBits)];
        return fast ? fast : Slow(window);
    }

private:
    uint32_t Slow(uint64_t window) const
    {
        for (int length = FastBits + 1; length <= 16; ++length) {
            const auto code = int32_t(window >> (64 - length));
            if (code <= maxCode_[length])
                return entries_[size_t(code + firstIndex_[length])];
        }
        return 0;
    }

    std::array<uint32_t, 1 << FastBits> fast_{};
    std::array<int32_t, 17> maxCode_{};
    std::array<int32_t, 17> firstIndex_{}; // a code's symbol index, less the code
    std::array<uint32_t, 256> entries_{};
};

// A DC code: its length, and in the second byte the size of the difference that follows it.
uint32_t DcEntry(int length, int symbol)
{
    return uint32_t(length | symbol << 8);
}

// AC codes are stepped over one or two at a time. An entry holds the bits the first code takes
// with the value that follows it; how far it moves along the block (64: to its end); the bits
// both codes take with their values; and how much further the second moves (0 without one).
struct TAcStep {
    static int FirstBits(uint32_t entry) { return int(entry & 0xFF); }
    static int FirstAdvance(uint32_t entry) { return int(entry >> 8 & 0xFF); }
    static int BothBits(uint32_t entry) { return int(entry >> 16 & 0xFF); }
    static int SecondAdvance(uint32_t entry) { return int(entry >> 24); }

    static uint32_t Make(int firstBits, int firstAdvance, int bothBits, int secondAdvance)
    {
        return uint32_t(firstBits | firstAdvance << 8 | bothBits << 16 | secondAdvance << 24);
    }

    static uint32_t Single(int length, int symbol)
    {
        const int run = symbol >> 4;
        const int size = symbol & 15;
        const int advance = size ? run + 1 : run == 15 ? 16 : 64;
        return Make(length + size, advance, length + size, 0);
    }

    // Nothing follows a code that ends the block in the same look-up.
    static uint32_t Join(uint32_t first, uint32_t second)
    {
        if (FirstAdvance(first) >= 64)
            return first;
        return Make(FirstBits(first), FirstAdvance(first), FirstBits(first) + FirstBits(second), FirstAdvance(second));
    }
};

// ---- The scan

struct TComponent {
    int id = 0;
    int h = 1;
    int v = 1;
    int quantTable = 0;
    const THuffmanTable *dc = nullptr;
    const THuffmanTable *ac = nullptr;
    int blocksWide = 0; // of the component's grid of blocks in the scan
    int blocksHigh = 0;
};

// A block's place in an MCU: its component and its row and column among that component's blocks.
struct TSlot {
    int component;
    int row;
    int column;
};

struct TScan {
    int width = 0;
    int height = 0;
    int maxH = 1;
    int maxV = 1;
    std::vector<TComponent> components;
    std::vector<TSlot> mcuBlocks; // the blocks of one MCU, in coding order
    int mcusWide = 0;
    int mcusHigh = 0;
    int restartInterval = 0; // MCUs; 0: no restart markers
    std::array<int, 4> dcQuant{};
    std::array<bool, 4> quantDefined{};
    std::array<THuffmanTable, 4> dcTables;
    std::array<THuffmanTable, 4> acTables;
    std::array<bool, 4> dcDefined{};
    std::array<bool, 4> acDefined{};

    int64_t Mcus() const { return int64_t(mcusWide) * mcusHigh; }
    int BlocksPerMcu() const { return int(mcuBlocks.size()); }
    int64_t Blocks() const { return Mcus() * BlocksPerMcu(); }
};

uint16_t Word(const uint8_t *at)
{
    return uint16_t(at[0] << 8 | at[1]);
}

const uint8_t *Bytes(QByteArrayView data)
{
    return reinterpret_cast<const uint8_t *>(data.data());
}

bool ReadFrame(QByteArrayView payload, TScan &scan)
{
    const uint8_t *at = Bytes(payload);
    if (payload.size() < 6 || at[0] != 8)
        return false;
    scan.height = Word(at + 1);
    scan.width = Word(at + 3);
    const int count = at[5];
    if (scan.width == 0 || scan.height == 0 || (count != 1 && count != 3) || payload.size() < 6 + 3 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t *entry = at + 6 + 3 * i;
        TComponent component;
        component.id = entry[0];
        component.h = entry[1] >> 4;
        component.v = entry[1] & 15;
        component.quantTable = entry[2];
        if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 || component.quantTable > 3)
            return false;
        scan.maxH = std::max(scan.maxH, component.h);
        scan.maxV = std::max(scan.maxV, component.v);
        scan.components.push_back(component);
    }
    return true;
}

bool ReadHuffmanTables(QByteArrayView payload, TScan &scan)
{
    const uint8_t *at = Bytes(payload);
    const uint8_t *end = at + payload.size();
    while (at < end) {
        if (end - at < 17)
            return false;
        const int tableClass = at[0] >> 4;
        const int id = at[0] & 15;
        const uint8_t *counts = at + 1;
        int symbolCount = 0;
        for (int i = 0; i < 16; ++i)
            symbolCount += counts[i];
        if (tableClass > 1 || id > 3 || symbolCount > 256 || end - at < 17 + symbolCount)
            return false;
        const uint8_t *symbols = at + 17;
        if (tableClass == 0) {
            // A DC difference has at most 15 bits.
            if (std::any_of(symbols, symbols + symbolCount, [](uint8_t symbol) { return symbol > 15; }) ||
                !scan.dcTables[size_t(id)].Build(counts, symbols, DcEntry))
                return false;
            scan.dcDefined[size_t(id)] = true;
        } else {
            if (!scan.acTables[size_t(id)].Build(counts, symbols, TAcStep::Single))
                return false;
            scan.acTables[size_t(id)].JoinPairs(TAcStep::Join, TAcStep::FirstBits);
            scan.acDefined[size_t(id)] = true;
        }
        at += 17 + symbolCount;
    }
    return true;
}

// Keeps the DC step of each table; the AC steps do not matter here.
bool ReadQuantTables(QByteArrayView payload, TScan &scan)
{
    const uint8_t *at = Bytes(payload);
    const uint8_t *end = at + payload.size();
    while (at < end) {
        const bool wide = at[0] >> 4;
        const int id = at[0] & 15;
        const int size = 1 + 64 * (wide ? 2 : 1);
        if (id > 3 || at[0] >> 4 > 1 || end - at < size)
            return false;
        scan.dcQuant[size_t(id)] = wide ? Word(at + 1) : at[1];
        scan.quantDefined[size_t(id)] = true;
        at += size;
    }
    return true;
}

// The blocks' layout: interleaved MCUs of every component's blocks, or a lone component's blocks
// one by one, covering just the picture.
bool LayOutBlocks(TScan &scan)
{
    if (scan.components.size() == 1) {
        // Its sampling factors say nothing then: each MCU is one block.
        TComponent &only = scan.components[0];
        only.h = only.v = scan.maxH = scan.maxV = 1;
        only.blocksWide = (scan.width + 7) / 8;
        only.blocksHigh = (scan.height + 7) / 8;
        scan.mcusWide = only.blocksWide;
        scan.mcusHigh = only.blocksHigh;
        scan.mcuBlocks = {{0, 0, 0}};
        return true;
    }
    scan.mcusWide = (scan.width + 8 * scan.maxH - 1) / (8 * scan.maxH);
    scan.mcusHigh = (scan.height + 8 * scan.maxV - 1) / (8 * scan.maxV);
    for (int c = 0; c < int(scan.components.size()); ++c) {
        TComponent &component = scan.components[size_t(c)];
        component.blocksWide = scan.mcusWide * component.h;
        component.blocksHigh = scan.mcusHigh * component.v;
        for (int row = 0; row < component.v; ++row)
            for (int column = 0; column < component.h; ++column)
                scan.mcuBlocks.push_back({c, row, column});
    }
    return scan.mcuBlocks.size() <= 10; // the most an MCU may hold
}

// The one scan must hold every component in frame order, with all of its coefficients at once.
bool ReadScanHeader(QByteArrayView payload, TScan &scan)
{
    const uint8_t *at = Bytes(payload);
    const int count = payload.size() >= 1 ? at[0] : 0;
    if (count != int(scan.components.size()) || payload.size() < 4 + 2 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        TComponent &component = scan.components[size_t(i)];
        const size_t dc = at[2 + 2 * i] >> 4;
        const size_t ac = at[2 + 2 * i] & 15;
        if (at[1 + 2 * i] != component.id || dc > 3 || ac > 3 || !scan.dcDefined[dc] || !scan.acDefined[ac] ||
            !scan.quantDefined[size_t(component.quantTable)])
            return false;
        component.dc = &scan.dcTables[dc];
        component.ac = &scan.acTables[ac];
    }
    const uint8_t *spectrum = at + 1 + 2 * count;
    return spectrum[0] == 0 && spectrum[1] == 63 && spectrum[2] == 0 && LayOutBlocks(scan);
}

// Which colours three components hold, as libjpeg decides it: YCbCr unless an Adobe marker says
// RGB or, with no marker, the components are named R, G and B.
struct TColourMarkers {
    bool jfif = false;
    bool adobe = false;
    int adobeTransform = 1;
};

bool HoldsYCbCr(const TScan &scan, const TColourMarkers &markers)
{
    if (scan.components.size() != 3 || markers.jfif)
        return true;
    if (markers.adobe)
        return markers.adobeTransform != 0;
    return !(scan.components[0].id == 'R' && scan.components[1].id == 'G' && scan.components[2].id == 'B');
}

// The scan's headers and the offset where its coded data begins; nothing where this decoder does
// not apply.
std::optional<qsizetype> ReadHeaders(QByteArrayView data, TScan &scan)
{
    if (data.size() < 4 || Bytes(data)[0] != 0xFF || Bytes(data)[1] != 0xD8)
        return std::nullopt;
    bool usable = true;
    bool frameSeen = false;
    TColourMarkers markers;
    const qsizetype coded = ForEachJpegSegment(data, [&](int marker, QByteArrayView payload) {
        if (marker == 0xC0 || marker == 0xC1) {
            usable = !frameSeen && ReadFrame(payload, scan);
            frameSeen = true;
        } else if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            usable = false; // progressive, lossless or arithmetic-coded
        } else if (marker == 0xC4) {
            usable = ReadHuffmanTables(payload, scan);
        } else if (marker == 0xDB) {
            usable = ReadQuantTables(payload, scan);
        } else if (marker == 0xDD) {
            usable = payload.size() >= 2;
            scan.restartInterval = usable ? Word(Bytes(payload)) : 0;
        } else if (marker == 0xE0) {
            markers.jfif = markers.jfif || payload.startsWith(QByteArrayView("JFIF\0", 5));
        } else if (marker == 0xEE && payload.size() >= 12 && payload.startsWith("Adobe")) {
            markers.adobe = true;
            markers.adobeTransform = Bytes(payload)[11];
        } else if (marker == 0xDA) {
            usable = usable && frameSeen && ReadScanHeader(payload, scan);
            return false;
        }
        return usable;
    });
    if (!usable || coded < 0 || !HoldsYCbCr(scan, markers) ||
        int64_t(scan.width) * scan.height * 4 > maxPictureBytes)
        return std::nullopt;
    return coded;
}

// ---- The coded data

// Room past the coded bytes, filled with zeros, for a reader that looks up to one block ahead.
constexpr size_t Padding = 512;

struct TCodedData {
    std::vector<uint8_t> bytes;         // with stuffing and restart markers taken out, then Padding
    std::vector<size_t> intervalStarts; // where each restart interval's bytes begin; the first at 0
    uint64_t bits = 0;                  // coded bits, the padding not counted
};

// Takes the coded bytes from start up to the marker that ends them, which must be the end of the
// image (any other means more scans, or a file cut short). With restart markers each interval
// must be there, in order.
bool ReadCodedData(QByteArrayView data, qsizetype start, const TScan &scan, TCodedData &coded)
{
    const uint8_t *at = Bytes(data) + start;
    const uint8_t *end = Bytes(data) + data.size();
    coded.bytes.reserve(size_t(end - at) + Padding);
    coded.intervalStarts = {0};
    for (;;) {
        const auto *mark = static_cast<const uint8_t *>(std::memchr(at, 0xFF, size_t(end - at)));
        if (!mark)
            return false;
        coded.bytes.insert(coded.bytes.end(), at, mark);
        do
            ++mark;
        while (mark < end && *mark == 0xFF); // fill bytes
        if (mark == end)
            return false;
        at = mark + 1;
        if (*mark == 0x00) {
            coded.bytes.push_back(0xFF);
        } else if (*mark >= 0xD0 && *mark <= 0xD7) {
            const size_t restart = coded.intervalStarts.size() - 1;
            if (scan.restartInterval == 0 || *mark != 0xD0 + restart % 8)
                return false;
            coded.intervalStarts.push_back(coded.bytes.size());
        } else {
            const int64_t intervals = scan.restartInterval ? (scan.Mcus() + scan.restartInterval - 1) / scan.restartInterval : 1;
            coded.bits = coded.bytes.size() * 8;
            coded.bytes.resize(coded.bytes.size() + Padding, 0);
            return *mark == 0xD9 && int64_t(coded.intervalStarts.size()) == intervals;
        }
    }
}

// Reads bits from the head of a window of at least 56 after each refill.
class TBitReader {
public:
    TBitReader(const uint8_t *bytes, size_t start) : bytes_(bytes), next_(bytes + start) {}

    void Refill()
    {
        uint64_t word;
        std::memcpy(&word, next_, sizeof word);
        window_ |= __builtin_bswap64(word) >> count_;
        next_ += (63 - count_) >> 3;
        count_ |= 56;
    }

    uint64_t Window() const { return window_; }

    void Skip(int bits)
    {
        window_ <<= bits;
        count_ -= bits;
    }

    // 1..31 bits.
    uint32_t Take(int bits)
    {
        const auto value = uint32_t(window_ >> (64 - bits));
        Skip(bits);
        return value;
    }

    uint64_t Position() const { return uint64_t(next_ - bytes_) * 8 - uint64_t(count_); }

private:
    const uint8_t *bytes_;
    const uint8_t *next_;
    uint64_t window_ = 0;
    int count_ = 0;
};

// A difference's bits as the signed number they code.
int Extend(uint32_t bits, int size)
{
    return bits < (1u << (size - 1)) ? int(bits) - (1 << size) + 1 : int(bits);
}

// Reads one block's codes and gives its DC difference; false at bits its tables hold no code for.
inline bool ReadBlock(TBitReader &reader, const TComponent &component, int &difference)
{
    reader.Refill();
    const uint32_t dc = component.dc->Entry(reader.Window());
    if (!dc)
        return false;
    reader.Skip(int(dc & 0xFF));
    const int size = int(dc >> 8);
    difference = size ? Extend(reader.Take(size), size) : 0;
    for (int k = 1; k < 64;) {
        reader.Refill();
        const uint32_t ac = component.ac->Entry(reader.Window());
        if (!ac)
            return false;
        // The second code counts only when the first leaves the block unfinished.
        k += TAcStep::FirstAdvance(ac);
        const bool both = k < 64;
        reader.Skip(both ? TAcStep::BothBits(ac) : TAcStep::FirstBits(ac));
        k += both ? TAcStep::SecondAdvance(ac) : 0;
    }
    return true;
}

// ---- The DC terms

// Each component's quantised DC terms, block by block, row by row of its grid.
using TDcPlanes = std::vector<std::vector<int16_t>>;

TDcPlanes MakePlanes(const TScan &scan)
{
    TDcPlanes planes;
    for (const TComponent &component : scan.components)
        planes.emplace_back(size_t(component.blocksWide) * size_t(component.blocksHigh));
    return planes;
}

// Walks the planes' blocks in coding order, from a given block on.
class TBlockCursor {
public:
    TBlockCursor(const TScan &scan, TDcPlanes &planes, int64_t block)
        : scan_(scan), planes_(planes), slot_(int(block % scan.BlocksPerMcu()))
    {
        const int64_t mcu = block / scan.BlocksPerMcu();
        mcuX_ = int(mcu % scan.mcusWide);
        mcuY_ = int(mcu / scan.mcusWide);
    }

    int Slot() const { return slot_; }
    int Component() const { return scan_.mcuBlocks[size_t(slot_)].component; }

    void Store(int16_t dc)
    {
        const TSlot &slot = scan_.mcuBlocks[size_t(slot_)];
        const TComponent &component = scan_.components[size_t(slot.component)];
        const size_t row = size_t(mcuY_) * size_t(component.v) + size_t(slot.row);
        const size_t column = size_t(mcuX_) * size_t(component.h) + size_t(slot.column);
        planes_[size_t(slot.component)][row * size_t(component.blocksWide) + column] = dc;
    }

    void Next()
    {
        if (++slot_ < scan_.BlocksPerMcu())
            return;
        slot_ = 0;
        if (++mcuX_ == scan_.mcusWide) {
            mcuX_ = 0;
            ++mcuY_;
        }
    }

private:
    const TScan &scan_;
    TDcPlanes &planes_;
    int slot_;
    int mcuX_;
    int mcuY_;
};

// Each component's running DC term: a block codes only its difference from the one before. The
// sums start again at each restart interval.
class TDcSums {
public:
    // False where the sum leaves what the decoder's int holds (it refuses such a file).
    bool Add(int component, int difference)
    {
        int64_t &sum = sums_[size_t(component)];
        sum += difference;
        return sum >= INT_MIN && sum <= INT_MAX;
    }

    // As the decoder keeps a coefficient: in 16 bits.
    int16_t Of(int component) const { return int16_t(uint16_t(sums_[size_t(component)])); }

private:
    std::array<int64_t, 3> sums_{};
};

// ---- Reading the blocks

// Where the first thread stopped because the second had read on from there.
struct TMeeting {
    int64_t block = -1; // -1: the first thread read every block itself
    TDcSums sums;
};

// The second thread's reading from the middle of the coded data, block after block, from where
// it starts to the end, taking the first block for an MCU's first. It keeps each block's bit
// position, place in its MCU and DC difference; the first thread, once it passes the start,
// looks for the first block it reads that the second read too.
class TReadAhead {
public:
    TReadAhead(const TScan &scan, const TCodedData &coded, size_t startByte)
        : scan_(scan), coded_(coded), startByte_(startByte),
          capacity_(scan.Blocks()), records_(std::make_unique_for_overwrite<TRecord[]>(size_t(capacity_)))
    {
    }

    uint64_t Start() const { return uint64_t(startByte_) * 8; }

    // The second thread's work.
    void Run()
    {
        TBitReader reader(coded_.bytes.data(), startByte_);
        int slot = 0;
        int64_t count = 0;
        uint64_t end = Start();
        while (count < capacity_ && end < coded_.bits) {
            if (count % PublishEvery == 0) {
                Publish(count, false);
                if (cancelled_.load(std::memory_order_relaxed))
                    break;
            }
            int difference = 0;
            if (!ReadBlock(reader, scan_.components[size_t(scan_.mcuBlocks[size_t(slot)].component)], difference)) {
                // Out of step (the file's own codes are all in its tables): start again further on.
                reader = TBitReader(coded_.bytes.data(), size_t(end / 8 + 1));
                unbrokenFrom_ = count;
                end = reader.Position();
                slot = 0;
                continue;
            }
            records_[size_t(count++)] = {uint32_t(end), int16_t(difference), uint8_t(slot)};
            end = reader.Position();
            slot = slot + 1 == scan_.BlocksPerMcu() ? 0 : slot + 1;
        }
        end_ = end;
        Publish(count, true);
    }

    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

    // On the first thread, for its blocks in order from Start() on: whether the second thread
    // read a block from this position in this place of its MCU. Waits for the second thread
    // where it has not got this far yet.
    bool Agrees(uint64_t position, int slot)
    {
        for (;;) {
            while (cursor_ < available_ && records_[size_t(cursor_)].position < position)
                ++cursor_;
            if (cursor_ < available_)
                return records_[size_t(cursor_)].position == position && records_[size_t(cursor_)].slot == slot;
            if (finished_)
                return false;
            WaitForMore();
        }
    }

    // After the second thread has ended: stores the blocks from where the first thread met it
    // to the last of the scan. False when they do not reach it within the coded data, or when
    // the second thread had to start again on the way (the data is damaged there).
    bool Complete(const TMeeting &meeting, TDcPlanes &planes) const
    {
        const int64_t count = int64_t(published_.load(std::memory_order_acquire) & ~FinishedBit);
        const int64_t needed = scan_.Blocks() - meeting.block;
        if (count - cursor_ < needed || unbrokenFrom_ > cursor_)
            return false;
        const uint64_t end = cursor_ + needed < count ? records_[size_t(cursor_ + needed)].position : end_;
        if (end > coded_.bits)
            return false;
        TDcSums sums = meeting.sums;
        TBlockCursor out(scan_, planes, meeting.block);
        for (int64_t r = cursor_; r < cursor_ + needed; ++r, out.Next()) {
            if (!sums.Add(out.Component(), records_[size_t(r)].difference))
                return false;
            out.Store(sums.Of(out.Component()));
        }
        return true;
    }

private:
    struct TRecord {
        uint32_t position;
        int16_t difference;
        uint8_t slot;
    };

    static constexpr int64_t PublishEvery = 256;
    static constexpr uint64_t FinishedBit = uint64_t(1) << 63;

    void Publish(int64_t count, bool finished)
    {
        published_.store(uint64_t(count) | (finished ? FinishedBit : 0), std::memory_order_release);
        published_.notify_one();
    }

    void WaitForMore()
    {
        uint64_t state = published_.load(std::memory_order_acquire);
        while (int64_t(state & ~FinishedBit) == available_ && !(state & FinishedBit)) {
            published_.wait(state, std::memory_order_acquire);
            state = published_.load(std::memory_order_acquire);
        }
        available_ = int64_t(state & ~FinishedBit);
        finished_ = (state & FinishedBit) != 0;
    }

    const TScan &scan_;
    const TCodedData &coded_;
    const size_t startByte_;
    const int64_t capacity_;
    std::unique_ptr<TRecord[]> records_;
    std::atomic<uint64_t> published_{0}; // records made, and whether the thread has ended
    std::atomic<bool> cancelled_{false};
    uint64_t end_ = 0;           // where the last record's block ends; set before the last Publish
    int64_t unbrokenFrom_ = 0;   // the records from here on follow one another without a new start
    // The first thread's view.
    int64_t cursor_ = 0;
    int64_t available_ = 0;
    bool finished_ = false;
};

// Reads the blocks of MCUs first..end into the planes; first is the start of the scan or of a
// restart interval. With a read-ahead, stops at the first block it agrees on and says where in
// meeting. False when the data is damaged.
bool ReadMcus(const TScan &scan, const TCodedData &coded, int64_t first, int64_t end, TDcPlanes &planes,
              TReadAhead *ahead = nullptr, TMeeting *meeting = nullptr)
{
    const int64_t interval = scan.restartInterval;
    size_t intervalIndex = interval ? size_t(first / interval) : 0;
    TBitReader reader(coded.bytes.data(), coded.intervalStarts[intervalIndex]);
    TDcSums sums;
    TBlockCursor cursor(scan, planes, first * scan.BlocksPerMcu());
    const uint64_t watchFrom = ahead ? ahead->Start() : UINT64_MAX;
    for (int64_t mcu = first; mcu < end; ++mcu) {
        if (interval && mcu > first && mcu % interval == 0) {
            if (reader.Position() > coded.intervalStarts[++intervalIndex] * 8)
                return false; // the interval ran into the next
            reader = TBitReader(coded.bytes.data(), coded.intervalStarts[intervalIndex]);
            sums = TDcSums();
        }
        for (int block = 0; block < scan.BlocksPerMcu(); ++block, cursor.Next()) {
            const uint64_t position = reader.Position();
            if (position >= watchFrom && ahead->Agrees(position, block)) {
                *meeting = {mcu * scan.BlocksPerMcu() + block, sums};
                return true;
            }
            int difference = 0;
            if (position > coded.bits ||
                !ReadBlock(reader, scan.components[size_t(cursor.Component())], difference) ||
                !sums.Add(cursor.Component(), difference))
                return false;
            cursor.Store(sums.Of(cursor.Component()));
        }
    }
    const bool last = end == scan.Mcus();
    const uint64_t limit = last ? coded.bits : coded.intervalStarts[intervalIndex + 1] * 8;
    return reader.Position() <= limit;
}

// With restart markers: each thread reads its own intervals, the second from the one that
// starts nearest the split.
bool ReadSplitAtInterval(const TScan &scan, const TCodedData &coded, size_t splitByte, TDcPlanes &planes,
                         int64_t &secondThreadBlocks)
{
    const auto &starts = coded.intervalStarts;
    const auto after = std::lower_bound(starts.begin() + 1, starts.end(), splitByte);
    auto split = after;
    if (after == starts.end() || (after - 1 != starts.begin() && splitByte - *(after - 1) < *after - splitByte))
        split = after - 1;
    if (split == starts.begin())
        return ReadMcus(scan, coded, 0, scan.Mcus(), planes);
    const int64_t splitMcu = int64_t(split - starts.begin()) * scan.restartInterval;
    secondThreadBlocks = (scan.Mcus() - splitMcu) * scan.BlocksPerMcu();
    bool lowerRead = false;
    std::thread lower([&] { lowerRead = ReadMcus(scan, coded, splitMcu, scan.Mcus(), planes); });
    const bool upperRead = ReadMcus(scan, coded, 0, splitMcu, planes);
    lower.join();
    return upperRead && lowerRead;
}

// Without them: the second thread reads ahead from the split, and the first until they agree.
bool ReadMeetingHalfway(const TScan &scan, const TCodedData &coded, size_t splitByte, TDcPlanes &planes,
                        int64_t &secondThreadBlocks)
{
    TReadAhead ahead(scan, coded, splitByte);
    std::thread second([&] { ahead.Run(); });
    TMeeting meeting;
    const bool read = ReadMcus(scan, coded, 0, scan.Mcus(), planes, &ahead, &meeting);
    if (!read || meeting.block < 0)
        ahead.Cancel(); // its blocks are not needed
    second.join();
    if (!read || meeting.block < 0)
        return read;
    secondThreadBlocks = scan.Blocks() - meeting.block;
    return ahead.Complete(meeting, planes);
}

bool ReadDcTerms(const TScan &scan, const TCodedData &coded, double secondPartAt, TDcPlanes &planes,
                 int64_t &secondThreadBlocks)
{
    // Bit positions are kept in 32 bits.
    if (!(secondPartAt > 0.0 && secondPartAt < 1.0) || coded.bits >= (uint64_t(1) << 32))
        return ReadMcus(scan, coded, 0, scan.Mcus(), planes);
    const auto splitByte = size_t(secondPartAt * double(coded.bits / 8));
    return scan.restartInterval ? ReadSplitAtInterval(scan, coded, splitByte, planes, secondThreadBlocks)
                                : ReadMeetingHalfway(scan, coded, splitByte, planes, secondThreadBlocks);
}

// ---- The picture

uint8_t Clamp255(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// A block's mean sample, as the decoder's one-pixel inverse DCT gives it.
__attribute__((target_clones("avx2", "default")))
void ToSamples(const int16_t *dc, uint8_t *samples, size_t count, int quant)
{
    for (size_t i = 0; i < count; ++i)
        samples[i] = Clamp255(((dc[i] * quant + 4) >> 3) + 128); // fits: 32767 x 65535 < 2^31
}

std::vector<uint8_t> Samples(const std::vector<int16_t> &plane, int quant)
{
    std::vector<uint8_t> samples(plane.size());
    ToSamples(plane.data(), samples.data(), plane.size(), quant);
    return samples;
}

// libjpeg's fixed-point conversion, so that the colours are the decoder's.
__attribute__((target_clones("avx2", "default")))
void YCbCrToRgb(const uint8_t *luma, const uint8_t *blue, const uint8_t *red, QRgb *out, int width)
{
    for (int x = 0; x < width; ++x) {
        const int y = luma[x];
        const int cb = blue[x] - 128;
        const int cr = red[x] - 128;
        out[x] = 0xFF000000u | uint32_t(Clamp255(y + ((91881 * cr + 32768) >> 16))) << 16 |
                 uint32_t(Clamp255(y + ((-22554 * cb - 46802 * cr + 32768) >> 16))) << 8 |
                 Clamp255(y + ((116130 * cb + 32768) >> 16));
    }
}

void GreyToRgb(const uint8_t *luma, QRgb *out, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = 0xFF000000u | luma[x] * 0x010101u;
}

// One row of a component's samples at the picture's width, lower resolutions widened by
// repeating samples.
class TWideRows {
public:
    TWideRows(const TScan &scan, const TDcPlanes &planes, size_t component, int width)
        : component_(scan.components[component]), maxH_(scan.maxH), maxV_(scan.maxV),
          samples_(Samples(planes[component], scan.dcQuant[size_t(component_.quantTable)])), row_(size_t(width))
    {
        for (int x = 0; x < width; ++x)
            columns_.push_back(x * component_.h / scan.maxH);
    }

    const uint8_t *Row(int y)
    {
        const uint8_t *samples = samples_.data() + size_t(y * component_.v / maxV_) * size_t(component_.blocksWide);
        if (component_.h == maxH_)
            return samples;
        for (size_t x = 0; x < row_.size(); ++x)
            row_[x] = samples[columns_[x]];
        return row_.data();
    }

private:
    const TComponent &component_;
    int maxH_;
    int maxV_;
    std::vector<uint8_t> samples_;
    std::vector<int> columns_;
    std::vector<uint8_t> row_;
};

QImage EighthPicture(const TScan &scan, const TDcPlanes &planes)
{
    const int width = (scan.width + 7) / 8;
    const int height = (scan.height + 7) / 8;
    QImage picture = AllocatePicture(width, height, QImage::Format_RGB32);
    std::vector<TWideRows> components;
    for (size_t c = 0; c < scan.components.size(); ++c)
        components.emplace_back(scan, planes, c, width);
    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uint8_t *luma = components[0].Row(y);
        if (components.size() == 1)
            GreyToRgb(luma, out, width);
        else
            YCbCrToRgb(luma, components[1].Row(y), components[2].Row(y), out, width);
    }
    return picture;
}

} // namespace

QImage DecodeJpegEighth(QByteArrayView data, double secondPartAt, int64_t *secondThreadBlocks)
{
    int64_t blocksAhead = 0;
    const auto held = std::make_unique<TScan>(); // its look-up tables are too large for a thread's stack
    TScan &scan = *held;
    const std::optional<qsizetype> codedStart = ReadHeaders(data, scan);
    if (!codedStart)
        return {};
    TCodedData coded;
    if (!ReadCodedData(data, *codedStart, scan, coded))
        return {};
    TDcPlanes planes = MakePlanes(scan);
    if (!ReadDcTerms(scan, coded, secondPartAt, planes, blocksAhead))
        return {};
    if (secondThreadBlocks)
        *secondThreadBlocks = blocksAhead;
    return EighthPicture(scan, planes);
}
