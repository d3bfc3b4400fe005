// Reading JSON bytes into a value and writing it back, our JSON type beside simdjson's DOM, RapidJSON's DOM
// and nlohmann/json, over every .json file of the corpus folders.
//
//   json_bench [--corpus DIR]... [benchmark flags]
#include "json/JSON.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the whole content in memory, so that disk reads stay out of the timings.
struct CorpusFile {
    std::string name;
    std::string bytes;
};

// Only a view: `text` must outlive the span and stay unchanged.
std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The value is built and destroyed within each iteration, so the time includes freeing it.
void readZemo(benchmark::State& state, const CorpusFile& file) {
    for (auto _ : state) {
        json::JSON value = json::JSON::initWithData(asBytes(file.bytes), 0);
        benchmark::DoNotOptimize(value);
    }
}

// Reading happens once before the loop, leaving only serialization in the timing; the other write
// functions do the same.
void writeZemo(benchmark::State& state, const CorpusFile& file) {
    json::JSON value = json::JSON::initWithData(asBytes(file.bytes), 0);
    for (auto _ : state) {
        std::optional<foundation::Data> bytes = value.serializedData();
        benchmark::DoNotOptimize(bytes);
    }
}

// The parser is reused across iterations, as simdjson is meant to be used.
void readSimdjson(benchmark::State& state, const CorpusFile& file) {
    // simdjson may read past the end of its input, so it needs a padded copy. That copy is made
    // once, outside the timing.
    simdjson::padded_string text(file.bytes);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the document");
        benchmark::DoNotOptimize(root);
    }
}

void writeSimdjson(benchmark::State& state, const CorpusFile& file) {
    simdjson::padded_string text(file.bytes);
    // `root` points into memory owned by the parser, so the parser has to live as long as the loop
    // below uses it.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS)
        state.SkipWithError("simdjson refused the document");
    for (auto _ : state) {
        std::string out = simdjson::to_string(root);
        benchmark::DoNotOptimize(out);
    }
}

void readRapidJSON(benchmark::State& state, const CorpusFile& file) {
    for (auto _ : state) {
        // A new document per iteration means its allocations count towards the time, unlike the
        // reused simdjson parser.
        rapidjson::Document document;
        document.Parse(file.bytes.data(), file.bytes.size());
        if (document.HasParseError())
            state.SkipWithError("RapidJSON refused the document");
        benchmark::DoNotOptimize(document);
    }
}

void writeRapidJSON(benchmark::State& state, const CorpusFile& file) {
    rapidjson::Document document;
    document.Parse(file.bytes.data(), file.bytes.size());
    for (auto _ : state) {
        // A fresh buffer each time, so output does not pile up and its growth is part of what is
        // measured.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

void readNlohmann(benchmark::State& state, const CorpusFile& file) {
    for (auto _ : state) {
        // The last two arguments mean no callback and no exceptions; a refused document comes back
        // as a discarded value, tested below.
        nlohmann::json value = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
        if (value.is_discarded())
            state.SkipWithError("nlohmann/json refused the document");
        benchmark::DoNotOptimize(value);
    }
}

void writeNlohmann(benchmark::State& state, const CorpusFile& file) {
    nlohmann::json value = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
    for (auto _ : state) {
        std::string out = value.dump();
        benchmark::DoNotOptimize(out);
    }
}

// One shared signature for all functions lets `main` register every library in the same way.
struct Implementation {
    const char* name;
    void (*read)(benchmark::State&, const CorpusFile&);
    void (*write)(benchmark::State&, const CorpusFile&);
};

// An entry added here gets a read and a write benchmark for every corpus file; its name becomes
// the middle part of the benchmark name.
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
        // With an error code the iterator does not throw for a folder it cannot open: the loop
        // runs zero times and the message below follows. Subfolders are not entered.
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
    // Directory order is unspecified, so sorting keeps the order of the benchmarks steady between
    // runs.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
    return files;
}

// Takes the --corpus options out of argv before the benchmark library sees them.
std::vector<std::string> takeCorpusFolders(int& argc, char** argv) {
    std::vector<std::string> folders;
    // Arguments to keep are moved down in place, starting after the program name. `kept` never
    // passes `i`, so no unread argument is overwritten: `--corpus a --benchmark_filter=x` leaves
    // the filter at index 1 and `argc` at 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // A final `--corpus` without a folder fails this test and stays in `argv`, where the
        // benchmark library reports it as unrecognized.
        if (argument == "--corpus" && i + 1 < argc)
            folders.emplace_back(argv[++i]);
        else if (argument.starts_with("--corpus="))
            folders.emplace_back(argument.substr(std::strlen("--corpus=")));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (folders.empty())
        folders = {ZEMO_JSON_CORPUS_DIR, ZEMO_JSON_GENERATED_CORPUS_DIR};
    return folders;
}

} // namespace

int main(int argc, char** argv) {
    // The registered benchmarks keep references to these elements, so the vector must stay alive
    // and unchanged until they have run.
    std::vector<CorpusFile> files = loadCorpus(takeCorpusFolders(argc, argv));
    if (files.empty()) {
        std::cerr << "json_bench: no .json files in the corpus folders\n";
        return 1;
    }
    for (const CorpusFile& file : files) {
        for (const Implementation& implementation : kImplementations) {
            // Binds a function to its file. `body` is copied since it is a parameter that ends
            // with this call, while `file` refers to the corpus element itself.
            auto run = [&file](void (*body)(benchmark::State&, const CorpusFile&)) {
                return [&file, body](benchmark::State& state) {
                    body(state, file);
                    // Iterations times input size, so 1000 passes over 2048 bytes count as
                    // 2048000. Write benchmarks use the input size too, not the length of their
                    // output, which puts all libraries on the same scale.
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
    // Runs after `--corpus` has been taken out, since any argument the library does not know ends
    // the program here.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
