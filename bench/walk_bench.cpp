// Times the walk over whole texts, every address with its name as linkstow-find lists them: prose
// with an address every 100 bytes at 1 MB and 100 MB, and texts made to be hard: a chain of tags
// that each hold an address, addresses before an image's text far behind them, addresses that
// are all filtered characters, and a text without any address.
//   walk_bench [benchmark options]     the benchmarks
//   walk_bench --write-prose FILE MB   writes the prose text, for timing the program itself
#include "extract/link_walk.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using linkstow::LinkWalk;
using linkstow::NameMarks;

constexpr size_t kMegabyte = size_t { 1 } << 20;

// Repeats the piece, numbered, until the text has `size` bytes.
std::string repeated(size_t size, const std::function<std::string(size_t)>& piece)
{
    std::string text;
    text.reserve(size + 256);
    for (size_t n = 0; text.size() < size; ++n)
        text += piece(n);
    text.resize(size);
    return text;
}

// 100 bytes: words, punctuation and one address.
std::string prosePiece(size_t n)
{
    std::string piece
        = "The quick brown fox, as the report says, jumps over https://example.org/a/" + std::to_string(n % 100000);
    piece += " lazy dogs. ";
    piece.resize(100, ' ');
    return piece;
}

std::string prose(size_t size) { return repeated(size, prosePiece); }

size_t walkAll(const std::string& text)
{
    LinkWalk walk(text, NameMarks {}, 40);
    size_t found = 0;
    while (const auto link = walk.next())
        found += link->url.size() + link->name.size();
    return found;
}

void run(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkAll(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Prose(benchmark::State& state) { run(state, prose(static_cast<size_t>(state.range(0)) * kMegabyte)); }
BENCHMARK(BM_Prose)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every tag holds an address, and behind each address only tags follow: each name runs over
// all the tags that are left.
void BM_ChainOfTags(benchmark::State& state)
{
    run(state, repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [](size_t n) {
            return "<a href=\"http://x.example/" + std::to_string(n) + "\"><b>\n";
        }));
}
BENCHMARK(BM_ChainOfTags)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every name after an address is the text of one image at the very end.
void BM_ImageTextFarAway(benchmark::State& state)
{
    std::string text = prose(static_cast<size_t>(state.range(0)) * kMegabyte);
    text += "<img src=\"p.png\" alt=\"The one picture\">";
    run(state, text);
}
BENCHMARK(BM_ImageTextFarAway)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// Addresses of filtered characters only: no name ever fills.
void BM_FilteredAddresses(benchmark::State& state)
{
    run(state, repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [](size_t) { return std::string(":// "); }));
}
BENCHMARK(BM_FilteredAddresses)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many tags without an address, and prose without one.
void BM_NoAddress(benchmark::State& state)
{
    const bool tags = state.range(1) != 0;
    run(state, repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [tags](size_t) {
            return std::string(tags ? "<td class=x><b>bold</b></td>\n" : "Nothing here to find, nothing at all; ");
        }));
}
BENCHMARK(BM_NoAddress)->Args({ 16, 0 })->Args({ 16, 1 })->Unit(benchmark::kMillisecond)->UseRealTime();

int writeProse(const char* path, const char* megabytes)
{
    const std::string text = prose(static_cast<size_t>(std::strtoul(megabytes, nullptr, 10)) * kMegabyte);
    std::FILE* const file = std::fopen(path, "wb");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return file != nullptr && std::fclose(file) == 0 && written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write-prose") == 0)
        return writeProse(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
