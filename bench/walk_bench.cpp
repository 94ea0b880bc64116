// Times the walk over whole texts, every address with its name as linkstow-find lists them (each
// benchmark once for the presses' walk and once, <true>, for --tidy's): prose
// with an address every 100 bytes at 1 MB and 100 MB, and texts made to be hard: a chain of tags
// that each hold an address, addresses before an image's text far behind them, addresses that
// are all filtered characters, and a text without any address.
//   walk_bench [benchmark options]     the benchmarks
//   walk_bench --write-prose FILE MB   writes the prose text, for timing the program itself
#include "extract/link_walk.h"
#include "extract/tidy_walk.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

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

bool slash(char c) { return c == '/'; }

// The walk as the presses give it, or (Tidy) as a reader takes it.
template<bool Tidy> size_t walkAll(const std::string& text)
{
    std::conditional_t<Tidy, linkstow::TidyWalk, LinkWalk> walk = [&] {
        if constexpr (Tidy)
            return linkstow::TidyWalk(text, { linkstow::NameSide::Automatic, true, 40, slash });
        else
            return LinkWalk(text, NameMarks {}, 40);
    }();
    size_t found = 0;
    while (const auto link = walk.next())
        found += link->url.size() + link->name.size();
    return found;
}

template<bool Tidy> void run(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkAll<Tidy>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

template<bool Tidy> void BM_Prose(benchmark::State& state)
{
    run<Tidy>(state, prose(static_cast<size_t>(state.range(0)) * kMegabyte));
}
BENCHMARK_TEMPLATE(BM_Prose, false)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Prose, true)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every tag holds an address, and behind each address only tags follow: each name runs over
// all the tags that are left.
template<bool Tidy> void BM_ChainOfTags(benchmark::State& state)
{
    run<Tidy>(state, repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [](size_t n) {
                  return "<a href=\"http://x.example/" + std::to_string(n) + "\"><b>\n";
              }));
}
BENCHMARK_TEMPLATE(BM_ChainOfTags, false)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ChainOfTags, true)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every name after an address is the text of one image at the very end.
template<bool Tidy> void BM_ImageTextFarAway(benchmark::State& state)
{
    std::string text = prose(static_cast<size_t>(state.range(0)) * kMegabyte);
    text += "<img src=\"p.png\" alt=\"The one picture\">";
    run<Tidy>(state, text);
}
BENCHMARK_TEMPLATE(BM_ImageTextFarAway, false)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ImageTextFarAway, true)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// Addresses of filtered characters only: no name ever fills.
template<bool Tidy> void BM_FilteredAddresses(benchmark::State& state)
{
    run<Tidy>(state,
              repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [](size_t) { return std::string(":// "); }));
}
BENCHMARK_TEMPLATE(BM_FilteredAddresses, false)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_FilteredAddresses, true)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many tags without an address, and prose without one.
template<bool Tidy> void BM_NoAddress(benchmark::State& state)
{
    const bool tags = state.range(1) != 0;
    run<Tidy>(state, repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [tags](size_t) {
                  return std::string(tags ? "<td class=x><b>bold</b></td>\n"
                                          : "Nothing here to find, nothing at all; ");
              }));
}
BENCHMARK_TEMPLATE(BM_NoAddress, false)->Args({ 16, 0 })->Args({ 16, 1 })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_NoAddress, true)->Args({ 16, 0 })->Args({ 16, 1 })->Unit(benchmark::kMillisecond)->UseRealTime();

// For the reader's walk: anchors that never end, brackets that never close, labels that never
// open, and one tag with an address in each of its attributes.
template<bool Tidy> void BM_Unclosed(benchmark::State& state)
{
    constexpr const char* kPieces[] = { "<a href=\"http://x.example/\"> text ", "http://x.example/((((((((( ",
                                        "]]]]]]]](http://x.example/) ", " src=\"http://x.example/\" alt=" };
    const char* const piece = kPieces[state.range(1)];
    std::string text = "<img ";
    text += repeated(static_cast<size_t>(state.range(0)) * kMegabyte, [piece](size_t) { return std::string(piece); });
    run<Tidy>(state, text);
}
BENCHMARK_TEMPLATE(BM_Unclosed, true)
    ->ArgsProduct({ { 1, 16 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
