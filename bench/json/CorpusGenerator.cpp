// Writes the benchmark corpus: documents shaped like the ones the player reads, from a fixed seed so every
// build measures the same bytes.
//
//   json_corpus_generator stations COUNT FILE   a station catalogue
//   json_corpus_generator search COUNT FILE     a store search response
//   json_corpus_generator numbers COUNT FILE    rows of integers, decimals and booleans
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// A linear congruential generator, written out because the standard library's distributions may
// give different numbers on different platforms. The state wraps modulo 2^64, which is well
// defined for unsigned integers. A new object restarts the same sequence, so one instance is
// passed by reference through a whole run.
class Random {
public:
    // Returns the top 31 bits, 0 to 2147483647. The low bits of such a generator repeat after
    // short periods and are dropped.
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return state_ >> 33;
    }
    // Gives 0 to `bound` - 1, so 10 yields 0 to 9. The bound must not be zero, and values from
    // 2^31 up could never be reached; the largest used here is 1000000000.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    template <std::size_t N> std::string_view pick(const std::string_view (&words)[N]) {
        return words[below(N)];
    }

private:
    std::uint64_t state_ = 0x5eed;
};

// The umlauts put multi-byte UTF-8 into the names. Adding, removing or moving an entry changes the
// generated bytes, and with them what is measured.
constexpr std::string_view kWords[] = {
    "Radio", "Welle", "Funk", "Klassik", "Jazz",     "Rock",  "Pop",     "Hits",   "Nacht", "Morgen",
    "Stadt", "Land",  "Süd",  "Nord",    "Schlager", "Indie", "Elektro", "Lounge", "Über",  "Grün",
};
// Quotes and a line break are included on purpose, so that readers meet escape sequences as well
// as plain runs of text.
constexpr std::string_view kSentences[] = {
    "Die besten Hits der 80er, 90er und von heute.",   "Live aus dem Studio \"Mitte\" – rund um die Uhr.",
    "Nachrichten, Wetter und Verkehr für die Region.", "Ruhige Klänge zum Arbeiten und Entspannen.",
    "Neue Musik aus Köln, Düsseldorf & Umgebung.",     "Jede volle Stunde: die Top 5\nder Woche.",
};

// Three draws in separate statements keep their order fixed. A result looks like "Jazz Nord 417",
// and the same word may come up twice.
std::string stationName(Random& random) {
    std::string name(random.pick(kWords));
    name += ' ';
    name += random.pick(kWords);
    name += ' ';
    name += std::to_string(random.below(1000));
    return name;
}

// JSON text of `text`; the sentences above only need quotes and line breaks escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else if (c == '/')
            out += "\\/";
        else
            out += c;
    }
    return out + "\"";
}

void writeStations(std::ostream& out, std::size_t count, Random& random) {
    out << "{\"station\":[";
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = stationName(random);
        // 10 to 99, so the host number has two digits every time.
        std::string host = "stream" + std::to_string(random.below(90) + 10) + ".example.net";
        std::string longDesc;
        // Two to five sentences; the draw happens once, in the loop's initialiser.
        for (std::size_t s = random.below(4) + 2; s > 0; --s) {
            longDesc += random.pick(kSentences);
            longDesc += ' ';
        }
        // The comma goes before every entry but the first, so none trails at the end and a count
        // of 0 still gives a valid empty list.
        out << (i ? ",\n" : "\n") << "{\"name\":" << quoted(name)
            << ",\"streamURL\":" << quoted("http://" + host + ":8000/live" + std::to_string(i) + ".mp3")
            << ",\"imageURL\":" << quoted("https://img.example.net/logos/" + std::to_string(i) + ".png")
            << ",\"desc\":" << quoted(random.pick(kSentences)) << ",\"longDesc\":" << quoted(longDesc)
            << ",\"url\":" << quoted("https://www.example.net/station/" + std::to_string(i)) << "}";
    }
    out << "\n]}\n";
}

void writeSearch(std::ostream& out, std::size_t count, Random& random) {
    out << "{\n \"resultCount\":" << count << ",\n \"results\": [";
    for (std::size_t i = 0; i < count; ++i) {
        // Nine digits, 100000000 to 999999999. Kept in a variable because the artwork address
        // below repeats the same id.
        std::uint64_t trackId = 100000000 + random.below(900000000);
        // Several draws share this one expression; since C++17 the operands of `<<` are evaluated
        // left to right, so their order is fixed. Prices run from 0 to 19.99, and a draw of 500
        // prints as plain 5, so the field mixes integers and decimals. Years run from 2010 to
        // 2024.
        out << (i ? ",\n" : "\n")
            << "{\"wrapperType\":\"track\", \"kind\":\"song\", \"artistId\":" << random.below(100000000)
            << ", \"collectionId\":" << random.below(1000000000) << ", \"trackId\":" << trackId
            << ", \"artistName\":" << quoted(stationName(random))
            << ", \"trackName\":" << quoted(random.pick(kSentences)) << ", \"artworkUrl100\":"
            << quoted("https://is1.example.com/image/thumb/" + std::to_string(trackId) + "/100x100bb.jpg")
            << ", \"collectionPrice\":" << random.below(2000) / 100.0 << ", \"trackPrice\":1.29"
            << ", \"releaseDate\":\"20" << 10 + random.below(15) << "-01-01T08:00:00Z\""
            << ", \"collectionExplicitness\":\"notExplicit\", \"discCount\":1, \"discNumber\":1"
            << ", \"trackTimeMillis\":" << 120000 + random.below(240000)
            << ", \"isStreamable\":" << (random.below(2) ? "true" : "false") << "}";
    }
    out << "]\n}\n";
}

void writeNumbers(std::ostream& out, std::size_t count, Random& random) {
    out << "[";
    for (std::size_t i = 0; i < count; ++i) {
        // Moves the 31-bit draw to -1073741824 to 1073741823. The cast comes first because an
        // unsigned subtraction would wrap instead of going negative.
        long long integer = static_cast<long long>(random.next()) - (1ll << 30);
        // From -5000 to 4999.999 before printing; the stream's default six significant digits turn
        // -1234.567 into -1234.57.
        double decimal = static_cast<double>(random.next() % 10000000) / 1000.0 - 5000.0;
        // The exponent form is put together as text, such as `42e-7`, so it reaches the file
        // exactly like that and is not reformatted as a double.
        out << (i ? ",\n" : "\n") << "[" << integer << "," << decimal << "," << random.below(100) << "e-"
            << random.below(20) << "," << (random.below(2) ? "true" : "false") << ",null]";
    }
    out << "\n]\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: json_corpus_generator stations|search|numbers COUNT FILE\n";
        return 2;
    }
    std::string_view kind = argv[1];
    // Text that does not start with a number reads as 0, which gives a document without entries.
    std::size_t count = std::strtoull(argv[2], nullptr, 10);
    // Written next to the target and renamed, so an interrupted run never leaves half a document.
    std::string path = argv[3];
    std::string temporary = path + ".partial";
    // Binary mode keeps line breaks as single bytes on every platform; truncation drops what an
    // interrupted run left behind.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    Random random;
    if (kind == "stations")
        writeStations(out, count, random);
    else if (kind == "search")
        writeSearch(out, count, random);
    else if (kind == "numbers")
        writeNumbers(out, count, random);
    else {
        std::cerr << "unknown corpus kind: " << kind << "\n";
        return 2;
    }
    // Closing flushes the last buffered bytes, so a full disk shows in the stream state before the
    // rename. If the stream failed, the rename is not attempted and the old target stays.
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
