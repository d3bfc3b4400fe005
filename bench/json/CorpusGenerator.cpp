// Writes the benchmark corpus: documents shaped like the ones the player reads, from a fixed seed so every
// build measures the same bytes.
//
//   json_corpus_generator stations COUNT FILE   a station catalogue
//   json_corpus_generator search COUNT FILE     a store search response
//   json_corpus_generator numbers COUNT FILE    rows of integers, decimals and booleans
//   json_corpus_generator coordinates COUNT FILE  map features with rings of floating coordinates
//   json_corpus_generator catalogue COUNT FILE  many small maps that repeat the same keys
//   json_corpus_generator texts COUNT FILE      messages in many scripts, full of escapes
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Builds one large JSON document per run, its shape chosen by the first command-line argument.
// main opens a temporary file, hands it with a count and one random generator to the matching
// writer, and renames the file into place once the writing has succeeded. The writers stream text
// straight out rather than building a tree, so each keeps its own brackets and commas balanced.
// The generator starts from a fixed state and advances with every draw, so adding, removing or
// reordering a draw changes all the random values after it.
class Random {
public:
    // Steps a linear congruential generator modulo 2^64 and returns the top 31 bits, so results
    // run from 0 to 2147483647. The low bits of such a generator repeat with short periods, which
    // would show in the remainders that below takes.
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return state_ >> 33;
    }
    // Gives 0 to bound - 1. The bound must not be zero, as it is the divisor.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    // N is deduced from the array, so a word list can grow without a separate count. The view
    // points into that array and copies nothing.
    template <std::size_t N> std::string_view pick(const std::string_view (&words)[N]) {
        return words[below(N)];
    }

private:
    std::uint64_t state_ = 0x5eed;
};

constexpr std::string_view kWords[] = {
    "Radio", "Welle", "Funk", "Klassik", "Jazz",     "Rock",  "Pop",     "Hits",   "Nacht", "Morgen",
    "Stadt", "Land",  "Süd",  "Nord",    "Schlager", "Indie", "Elektro", "Lounge", "Über",  "Grün",
};
constexpr std::string_view kSentences[] = {
    "Die besten Hits der 80er, 90er und von heute.",   "Live aus dem Studio \"Mitte\" – rund um die Uhr.",
    "Nachrichten, Wetter und Verkehr für die Region.", "Ruhige Klänge zum Arbeiten und Entspannen.",
    "Neue Musik aus Köln, Düsseldorf & Umgebung.",     "Jede volle Stunde: die Top 5\nder Woche.",
};

// Gives names such as "Radio Jazz 417". The two words are drawn independently, so they can be the
// same.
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
    // Slashes are escaped too, which JSON permits, so "a/b" becomes "a\/b" and a reader meets
    // escapes in every URL. Backslashes and other control characters pass through unchanged, so
    // the text must not hold them. UTF-8 letters survive the bytewise loop because their bytes
    // never equal an ASCII character.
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
        // Adding 10 keeps the host number at two digits, 10 to 99.
        std::string host = "stream" + std::to_string(random.below(90) + 10) + ".example.net";
        std::string longDesc;
        // The start value is drawn once, giving 2 to 5 sentences, and the loop counts it down.
        for (std::size_t s = random.below(4) + 2; s > 0; --s) {
            longDesc += random.pick(kSentences);
            longDesc += ' ';
        }
        // The separator goes before each item and leaves out the comma for the first, so no
        // trailing comma can appear and a count of 0 still closes as a valid empty array.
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
        // Kept in a variable because the same number appears again in the artwork address. The
        // range 100000000 to 999999999 always has nine digits.
        std::uint64_t trackId = 100000000 + random.below(900000000);
        // The draws sit inside one chain of << operators. Since C++17 the left operand is
        // evaluated before the right, so they happen in written order and the bytes stay the same
        // across compilers. The year is 20 followed by 10 to 24, always two digits, because +
        // binds tighter than <<.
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
        // Shifts the 31-bit draw down by 2^30, so about half the integers are negative:
        // -1073741824 to 1073741823.
        long long integer = static_cast<long long>(random.next()) - (1ll << 30);
        // Covers -5000 to 4999.999 in steps of a thousandth. The stream prints six significant
        // digits by default, so 1234.567 is written as 1234.57.
        double decimal = static_cast<double>(random.next() % 10000000) / 1000.0 - 5000.0;
        // The third column joins two draws into exponent notation, such as 42e-7, so the reader
        // also has to parse exponents.
        out << (i ? ",\n" : "\n") << "[" << integer << "," << decimal << "," << random.below(100) << "e-"
            << random.below(20) << "," << (random.below(2) ? "true" : "false") << ",null]";
    }
    out << "\n]\n";
}

// A feature collection of polygons: almost every byte is a floating coordinate.
void writeCoordinates(std::ostream& out, std::size_t count, Random& random) {
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    char number[32];
    // Returns a view of the one shared buffer, so each result must be written out before the next
    // call overwrites it. The value lies from base - spread up to just below base: base 10 with
    // spread 0.5 gives 9.5 to just under 10. Seven fixed decimals keep every number long.
    auto coordinate = [&number, &random](double base, double spread) {
        double value = base + static_cast<double>(random.below(2000000)) / 1000000.0 * spread - spread;
        std::snprintf(number, sizeof number, "%.7f", value);
        return std::string_view(number);
    };
    for (std::size_t i = 0; i < count; ++i) {
        out << (i ? ",\n" : "\n") << "{\"type\":\"Feature\",\"properties\":{\"name\":\"Zone " << i
            << "\",\"id\":" << i << "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
        double longitude = static_cast<double>(random.below(360)) - 180.0;
        double latitude = static_cast<double>(random.below(170)) - 85.0;
        // Draws the ring's length once, 20 to 79 points.
        for (std::size_t point = 0, points = 20 + random.below(60); point < points; ++point) {
            out << (point ? ",[" : "[") << coordinate(longitude, 0.5);
            out << "," << coordinate(latitude, 0.5) << "]";
        }
        // Closes, in order, the ring, the coordinates array, the geometry and the feature.
        out << "]]}}";
    }
    out << "\n]}\n";
}

// These words and the tags are written between literal quotes without going through quoted, so
// they must stay free of characters that JSON escapes.
constexpr std::string_view kColours[] = {"black", "white", "red", "green", "blue", "silver", "gold"};
constexpr std::string_view kTags[] = {"new", "sale", "eco", "bundle", "limited", "refurbished", "gift"};

// A product catalogue: thousands of small maps, every one with the same dozen keys.
void writeCatalogue(std::ostream& out, std::size_t count, Random& random) {
    out << "{\"products\":[";
    for (std::size_t i = 0; i < count; ++i) {
        // Ids count up from 100000, while the other numbers are drawn. Two of the three possible
        // stock draws are nonzero, so about two thirds of the products are in stock.
        out << (i ? ",\n" : "\n") << "{\"id\":" << 100000 + i << ",\"sku\":\"SKU-" << random.below(1000000)
            << "\",\"name\":" << quoted(stationName(random)) << ",\"colour\":\"" << random.pick(kColours)
            << "\",\"price\":" << random.below(100000) / 100.0
            << ",\"currency\":\"EUR\",\"inStock\":" << (random.below(3) ? "true" : "false")
            << ",\"rating\":" << random.below(50) / 10.0 << ",\"reviews\":" << random.below(5000)
            << ",\"tags\":[\"" << random.pick(kTags) << "\",\"" << random.pick(kTags)
            << "\"],\"size\":{\"w\":" << random.below(100) << ",\"h\":" << random.below(100)
            << ",\"d\":" << random.below(100) << "},\"discontinued\":null}";
    }
    out << "\n]}\n";
}

// Words in many scripts, and a few that need escapes: quotes, backslashes, tabs, control characters,
// \u escapes and surrogate pairs.
constexpr std::string_view kScriptWords[] = {
    "Grüße",        "naïve café",    "Привет мир",      "Καλημέρα",
    "こんにちは",   "你好，世界",    "안녕하세요",      "مرحبا بالعالم",
    "שלום עולם",    "नमस्ते दुनिया",    "สวัสดีชาวโลก",      "Xin chào",
    "🎵🎶 radio",     "Ærøskøbing",    "Łódź Żółć",       "İstanbul",
    "ქართული",      "Հայերեն",       "\\\"quoted\\\"",  "tab\\there",
    "line\\nbreak", "back\\\\slash", "\\u00e9t\\u00e9", "\\ud83c\\udfb5 note",
    "\\u0007bell",  "slash\\/ed",
};

// Writes the words raw, because their escapes are already JSON text. Passing them through quoted
// would put a second backslash before an escaped quote and end the string early.
void writeTexts(std::ostream& out, std::size_t count, Random& random) {
    out << "{\"messages\":[";
    for (std::size_t i = 0; i < count; ++i) {
        out << (i ? ",\n" : "\n") << "{\"from\":\"" << random.pick(kScriptWords) << "\",\"text\":\"";
        // Draws the message length once, 8 to 47 words.
        for (std::size_t word = 0, words = 8 + random.below(40); word < words; ++word)
            out << (word ? " " : "") << random.pick(kScriptWords);
        out << "\",\"lang\":\"" << random.pick(kScriptWords) << "\"}";
    }
    out << "\n]}\n";
}

} // namespace

// Exits with 2 for a wrong argument count or unknown kind, 1 when the file cannot be written, and
// 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: json_corpus_generator stations|search|numbers|coordinates|catalogue|texts COUNT "
                     "FILE\n";
        return 2;
    }
    std::string_view kind = argv[1];
    // Text that does not start with a number converts to 0, which yields a document with an empty
    // array.
    std::size_t count = std::strtoull(argv[2], nullptr, 10);
    // Written next to the target and renamed, so an interrupted run never leaves half a document.
    std::string path = argv[3];
    std::string temporary = path + ".partial";
    // Binary mode keeps line breaks as single bytes on every platform, and truncation discards a
    // leftover from an interrupted run. A failed open is not reported here but leaves the stream
    // in a failed state, which the check after closing sees.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    Random random;
    if (kind == "stations")
        writeStations(out, count, random);
    else if (kind == "search")
        writeSearch(out, count, random);
    else if (kind == "numbers")
        writeNumbers(out, count, random);
    else if (kind == "coordinates")
        writeCoordinates(out, count, random);
    else if (kind == "catalogue")
        writeCatalogue(out, count, random);
    else if (kind == "texts")
        writeTexts(out, count, random);
    else {
        // Returns before the rename, so an existing target keeps its content.
        std::cerr << "unknown corpus kind: " << kind << "\n";
        return 2;
    }
    // Closing flushes the last buffered bytes, and a full disk may only show at that point. The
    // stream must therefore be tested after this call and before the rename.
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
