// Reading JSON bytes into a value and writing it back, our JSON type beside simdjson's DOM, RapidJSON's DOM
// and nlohmann/json, over every .json file of the corpus folders. Each read also reports alloc_per_byte: the
// heap bytes one parsed value holds per byte of its document. A summary table at the end gives, per file,
// the speeds side by side with the zemo/RapidJSON and zemo/simdjson ratios.
//
//   json_bench [--corpus DIR]... [benchmark flags]
#include "json/JSON.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <set>
#include <simdjson.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Times parsing and serializing of every corpus file with four JSON libraries and prints a
// comparison. main loads the files, registers a read and a write benchmark for each pair of file
// and library, and runs them through a reporter that stores the results. The benchmark name,
// operation/library/file, ties the parts together: main builds it, the reporter stores results
// under it, and the summary rebuilds it for lookup. The loaded files must stay in place until the
// summary is printed, because the registered benchmarks refer to them.
struct CorpusFile {
    // The file name without its folder. It is part of the result key, so files of the same name
    // from two folders would share one summary entry.
    std::string name;
    std::string bytes;
};

// A view without a copy, so the string must outlive it.
std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Every implementation allocates through malloc (operator new included), so its statistics count them all.
std::size_t heapInUse() {
    // glibc serves large blocks by mapping them separately and counts those in hblkhd, not in
    // uordblks. Without the second term a big document's buffers would be missing.
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap one value made by `make` holds, per document byte; measured outside the timed loop.
template <typename Make> void countAllocation(benchmark::State& state, const CorpusFile& file, Make make) {
    // The value must still be alive at the second reading. Scratch memory that make has already
    // freed does not count, only what the result keeps.
    std::size_t before = heapInUse();
    auto value = make();
    std::size_t after = heapInUse();
    benchmark::DoNotOptimize(value);
    // A drop in heap use counts as 0, since the unsigned subtraction would otherwise wrap to a
    // huge number. A value holding 3000000 bytes for a document of 1000000 reports 3.0.
    state.counters["alloc_per_byte"] =
        static_cast<double>(after > before ? after - before : 0) / static_cast<double>(file.bytes.size());
}

// The value is destroyed inside the loop, so its release is part of the measured time.
void readZemo(benchmark::State& state, const CorpusFile& file) {
    for (auto _ : state) {
        json::JSON value = json::JSON::initWithData(asBytes(file.bytes), 0);
        benchmark::DoNotOptimize(value);
    }
    // Runs after the loop has ended and the timer has stopped, so this extra parse does not affect
    // the speed.
    countAllocation(state, file, [&file] { return json::JSON::initWithData(asBytes(file.bytes), 0); });
}

// Parses once before the loop, so only serializing and freeing the output are timed.
void writeZemo(benchmark::State& state, const CorpusFile& file) {
    json::JSON value = json::JSON::initWithData(asBytes(file.bytes), 0);
    for (auto _ : state) {
        std::optional<foundation::Data> bytes = value.serializedData();
        benchmark::DoNotOptimize(bytes);
    }
}

// The parser is reused across iterations, as simdjson is meant to be used.
void readSimdjson(benchmark::State& state, const CorpusFile& file) {
    // simdjson reads past the end of the input, so the bytes are copied into a string with the
    // padding it needs. The copy is made once, outside the timing.
    simdjson::padded_string text(file.bytes);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        // The element points into the parser's buffers and is valid only until the next parse. A
        // skipped run is flagged as an error, which keeps it out of the summary.
        if (parser.parse(text).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the document");
        benchmark::DoNotOptimize(root);
    }
    // A fresh parser: its tape and string buffers are the document's DOM.
    countAllocation(state, file, [&text] {
        // Returning the parser rather than the element keeps the buffers alive for the second heap
        // reading. Being on the heap, the parser object itself is counted as well.
        auto fresh = std::make_unique<simdjson::dom::parser>();
        simdjson::dom::element root;
        benchmark::DoNotOptimize(fresh->parse(text).get(root));
        return fresh;
    });
}

void writeSimdjson(benchmark::State& state, const CorpusFile& file) {
    simdjson::padded_string text(file.bytes);
    // Must outlive the loop, because root reads from its buffers.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // An error raised before the loop makes the loop run zero times, so an invalid root is never
    // serialized.
    if (parser.parse(text).get(root) != simdjson::SUCCESS)
        state.SkipWithError("simdjson refused the document");
    for (auto _ : state) {
        std::string out = simdjson::to_string(root);
        benchmark::DoNotOptimize(out);
    }
}

void readRapidJSON(benchmark::State& state, const CorpusFile& file) {
    for (auto _ : state) {
        // A new document in each pass, so allocating and freeing its memory pool is timed too.
        rapidjson::Document document;
        document.Parse(file.bytes.data(), file.bytes.size());
        if (document.HasParseError())
            state.SkipWithError("RapidJSON refused the document");
        benchmark::DoNotOptimize(document);
    }
    countAllocation(state, file, [&file] {
        auto document = std::make_unique<rapidjson::Document>();
        document->Parse(file.bytes.data(), file.bytes.size());
        return document;
    });
}

void writeRapidJSON(benchmark::State& state, const CorpusFile& file) {
    rapidjson::Document document;
    document.Parse(file.bytes.data(), file.bytes.size());
    for (auto _ : state) {
        // The writer appends to this buffer, so a fresh one per pass keeps the output from piling
        // up.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

void readNlohmann(benchmark::State& state, const CorpusFile& file) {
    for (auto _ : state) {
        // The last argument turns exceptions off, so malformed text gives a discarded value that
        // the next line can test.
        nlohmann::json value = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
        if (value.is_discarded())
            state.SkipWithError("nlohmann/json refused the document");
        benchmark::DoNotOptimize(value);
    }
    countAllocation(state, file, [&file] {
        return nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
    });
}

void writeNlohmann(benchmark::State& state, const CorpusFile& file) {
    nlohmann::json value = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
    for (auto _ : state) {
        std::string out = value.dump();
        benchmark::DoNotOptimize(out);
    }
}

struct Implementation {
    const char* name;
    void (*read)(benchmark::State&, const CorpusFile&);
    void (*write)(benchmark::State&, const CorpusFile&);
};

// The order sets the order of registration and of the speed columns. The summary also looks up
// "zemo", "simdjson" and "rapidjson" by literal name, so renaming an entry here means changing it
// there.
constexpr Implementation kImplementations[] = {
    {"zemo", readZemo, writeZemo},
    {"simdjson", readSimdjson, writeSimdjson},
    {"rapidjson", readRapidJSON, writeRapidJSON},
    {"nlohmann", readNlohmann, writeNlohmann},
};

std::vector<CorpusFile> loadCorpus(const std::vector<std::string>& folders) {
    std::vector<CorpusFile> files;
    for (const std::string& folder : folders) {
        std::error_code error;
        // With an error code the iterator does not throw on a folder it cannot open. The loop body
        // is then skipped, the message below is printed, and the remaining folders are still read.
        // Subfolders are not entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files.push_back({entry.path().filename().string(), bytes.str()});
        }
        if (error)
            std::cerr << "json_bench: cannot read the corpus folder " << folder << ": " << error.message()
                      << "\n";
    }
    // Directory order is unspecified, so sorting gives the same order of benchmarks and summary
    // rows on each run.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
    return files;
}

// Takes the --corpus options out of argv before the benchmark library sees them.
std::vector<std::string> takeCorpusFolders(int& argc, char** argv) {
    std::vector<std::string> folders;
    // Kept arguments are moved forward in place, starting after the program name. kept never
    // passes i, so no unread argument is overwritten. With "--corpus a --benchmark_filter=x" the
    // filter moves to index 1 and argc drops from 4 to 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // A final --corpus with no value stays in argv, and main later rejects it as unrecognized.
        if (argument == "--corpus" && i + 1 < argc)
            folders.emplace_back(argv[++i]);
        else if (argument.starts_with("--corpus="))
            folders.emplace_back(argument.substr(std::strlen("--corpus=")));
        else
            argv[kept++] = argv[i];
    }
    // argc is a reference, so the caller sees the shortened list.
    argc = kept;
    if (folders.empty())
        folders = {ZEMO_JSON_CORPUS_DIR, ZEMO_JSON_GENERATED_CORPUS_DIR};
    return folders;
}

// Keeps each run's speed and memory counter so the summary can set the implementations side by side; a
// median over repetitions wins over single runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // The defaults mark missing data: a speed of 0 and, since 0 is a possible memory figure, -1
    // for memory.
    struct Result {
        double bytesPerSecond = 0;
        double allocPerByte = -1;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Failed runs and aggregates such as the mean or standard deviation are left out of
            // the summary.
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            std::string name = run.run_name.function_name;
            // Once a median is stored, later single runs of that name are ignored. Without one,
            // each run overwrites the one before it, so the last stays.
            if (!median && medians_.count(name))
                continue;
            if (median)
                medians_.insert(name);
            Result& result = results_[name];
            auto rate = run.counters.find("bytes_per_second");
            result.bytesPerSecond = rate == run.counters.end() ? 0 : rate->second.value;
            auto alloc = run.counters.find("alloc_per_byte");
            result.allocPerByte = alloc == run.counters.end() ? -1 : alloc->second.value;
        }
        // Passes on all runs, including those left out above, so the normal console table stays
        // complete.
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary(const std::vector<CorpusFile>& files) const {
        std::ostream& out = GetOutputStream();
        // setw applies only to the next item, while left, right, fixed and the precision stay in
        // force until changed.
        out << "\n" << std::left << std::setw(26) << "file" << std::setw(7) << "op" << std::right;
        for (const Implementation& implementation : kImplementations)
            out << std::setw(15) << (std::string(implementation.name) + " MB/s");
        out << std::setw(12) << "zemo/rapid" << std::setw(12) << "zemo/simd" << std::setw(12) << "zemo mem"
            << std::setw(12) << "rapid mem"
            << "\n";
        for (const CorpusFile& file : files) {
            for (const char* op : {"Read", "Write"}) {
                out << std::left << std::setw(26) << file.name << std::setw(7) << op << std::right
                    << std::fixed;
                for (const Implementation& implementation : kImplementations)
                    out << std::setw(15) << std::setprecision(1)
                        << find(op, implementation.name, file).bytesPerSecond / 1e6;
                // The precision of 2 set here also applies to the memory columns that follow.
                out << std::setw(12) << std::setprecision(2) << ratio(op, "rapidjson", file) << std::setw(12)
                    << ratio(op, "simdjson", file);
                // Comparing through string_view compares the text rather than the pointers. Only
                // the read benchmarks set the memory counter, so write rows end early.
                if (op == std::string_view("Read"))
                    out << std::setw(12) << find(op, "zemo", file).allocPerByte << std::setw(12)
                        << find(op, "rapidjson", file).allocPerByte;
                out << "\n";
            }
        }
        out << "(mem: heap bytes a parsed value holds per document byte)\n";
    }

private:
    // A benchmark that was filtered out or failed has no entry and yields the default result,
    // which prints as a speed of 0.
    Result find(const char* op, const char* implementation, const CorpusFile& file) const {
        auto found = results_.find(std::string(op) + "/" + implementation + "/" + file.name);
        return found == results_.end() ? Result{} : found->second;
    }
    // Above 1 means zemo is faster: 300 MB/s against 200 gives 1.5. A peer without a result gives
    // 0 instead of a division by zero.
    double ratio(const char* op, const char* peer, const CorpusFile& file) const {
        double theirs = find(op, peer, file).bytesPerSecond;
        return theirs > 0 ? find(op, "zemo", file).bytesPerSecond / theirs : 0;
    }

    std::map<std::string, Result> results_;
    std::set<std::string> medians_;
};

} // namespace

int main(int argc, char** argv) {
    // The corpus options must be taken out before the benchmark library checks the arguments. The
    // vector must not change after registration, as growing or sorting it would invalidate the
    // captured references.
    std::vector<CorpusFile> files = loadCorpus(takeCorpusFolders(argc, argv));
    if (files.empty()) {
        std::cerr << "json_bench: no .json files in the corpus folders\n";
        return 1;
    }
    for (const CorpusFile& file : files) {
        for (const Implementation& implementation : kImplementations) {
            // The inner lambda runs long after this loop has ended. It therefore copies the
            // function pointer, a parameter that dies on return, and refers to the file inside the
            // vector, which lives until main returns.
            auto run = [&file](void (*body)(benchmark::State&, const CorpusFile&)) {
                return [&file, body](benchmark::State& state) {
                    body(state, file);
                    // Iterations times document size is what the library turns into
                    // bytes_per_second. Writes are also measured against the input size, so a
                    // library's speed does not depend on how compact its output is.
                    state.SetBytesProcessed(
                        static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
                };
            };
            benchmark::RegisterBenchmark(
                ("Read/" + std::string(implementation.name) + "/" + file.name).c_str(),
                run(implementation.read));
            benchmark::RegisterBenchmark(
                ("Write/" + std::string(implementation.name) + "/" + file.name).c_str(),
                run(implementation.write));
        }
    }
    // Removes the flags the library knows, so anything left besides the program name is a mistake
    // and ends the run before any measuring.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, as the reporter has no results before it.
    reporter.printSummary(files);
    benchmark::Shutdown();
    return 0;
}
