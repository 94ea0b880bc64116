// Times one full press of Find URL through parse() with an in-memory clipboard, beside a memcpy
// of the same bytes, and prints for each case the press time over the memcpy time, the growth
// per 4x of bytes and the peak memory a press adds, in text sizes. The html/ cases press on a
// clipboard whose text holds no "://" beside 50 MiB of HTML, so that the press walks the HTML's
// passage: a page as browsers copy it, and HTML made to be hard to read.
//   press_bench [benchmark options]          the benchmarks
//   press_bench --write-html FILE MB         writes the page of html/real_page, for the clipboard
//   press_bench --press-html FILE            one press on the file's HTML, its time in ms
#include "extract/clipboard.h"
#include "extract/link_finder.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counts the bytes that operator new hands out, to see what a press adds to peak memory.
std::atomic<size_t> g_current { 0 };
std::atomic<size_t> g_peak { 0 };

void noteAllocation(size_t size)
{
    const size_t now = g_current.fetch_add(size) + size;
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}

} // namespace

void* operator new(size_t size)
{
    void* block = std::malloc(size + 16);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    noteAllocation(size);
    return static_cast<char*>(block) + 16;
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    void* block = static_cast<char*>(p) - 16;
    g_current.fetch_sub(*static_cast<size_t*>(block));
    std::free(block);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using linkstow::Clipboard;

// Hands its buffers over, as a clipboard that has just read the system's text into it would.
class MemoryClipboard final : public Clipboard
{
public:
    bool hasText() override { return true; }
    std::string readText() override { return std::move(text); }
    void writeText(const std::string& t) override
    {
        text = t;
        html.reset();
    }
    std::optional<linkstow::HtmlForm> readHtml() override { return std::move(html); }
    std::string text;
    std::optional<linkstow::HtmlForm> html;
};

std::string repeatTo(const std::string& piece, size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + piece.size() <= size)
        text += piece;
    text.append(piece, 0, size - text.size());
    return text;
}

const std::string kProse = "The committee met on Tuesday and agreed on the plan, with two votes against it. ";
const std::string kUrl = "https://example.org/reports/2026/annual.html";

// The adversarial fillers: markup, blanks, characters of the name filter, and all three mixed.
const std::string kTags = "<a>";
const std::string kBlanks = " ";
const std::string kFiltered = "-.?|\\\"/:";
const std::string kMix = "<a> -.? <b>  :/|";
const std::string kImages = "<img src=\"p.gif\" width=1>"; // attributes: many '=' but no alt="

struct Case
{
    const char* name;
    std::function<std::string(size_t)> make;
};

// The URL behind megabytes of filler: the name comes from all that stands before it.
std::string urlAtEnd(const std::string& filler, size_t n)
{
    const std::string tail = " " + kUrl;
    return repeatTo(filler, n - tail.size()) + tail;
}

// The URL in front of megabytes of filler: the name comes from all that follows it.
std::string urlAtStart(const std::string& filler, size_t n)
{
    const std::string head = kUrl + " ";
    return head + repeatTo(filler, n - head.size());
}

const std::vector<Case> kCases = {
    { "prose_url_near_end",
      [](size_t n) {
          std::string tail = " see " + kUrl + " for the whole report. " + kProse;
          tail += kProse + kProse + kProse;
          tail.resize(300);
          return repeatTo(kProse, n - tail.size()) + tail;
      } },
    { "prose_full_stop_rule",
      [](size_t n) {
          const std::string tail = " More at example.org today. " + kProse.substr(0, 100);
          return repeatTo(kProse, n - tail.size()) + tail;
      } },
    { "no_blank",
      [](size_t n) {
          std::string text = repeatTo("abcdefghijklmnopqrstuvwxyz0123456789", n);
          text.replace(n / 2, 3, "://");
          return text;
      } },
    // Its first "-.?" is the URL (the full-stop rule); the name comes from all that follows.
    { "mix_no_scheme", [](size_t n) { return repeatTo(kMix, n); } },
    { "tags_then_url", [](size_t n) { return urlAtEnd(kTags, n); } },
    { "blanks_then_url", [](size_t n) { return urlAtEnd(kBlanks, n); } },
    { "filtered_then_url", [](size_t n) { return urlAtEnd(kFiltered, n); } },
    { "mix_then_url", [](size_t n) { return urlAtEnd(kMix, n); } },
    { "images_then_url", [](size_t n) { return urlAtEnd(kImages, n); } },
    { "url_then_tags", [](size_t n) { return urlAtStart(kTags, n); } },
    { "url_then_blanks", [](size_t n) { return urlAtStart(kBlanks, n); } },
    { "url_then_filtered", [](size_t n) { return urlAtStart(kFiltered, n); } },
    { "url_then_mix", [](size_t n) { return urlAtStart(kMix, n); } },
};

// A page as a browser copies it: paragraphs of prose with relative links, a query with "&amp;",
// images with their text, a list; the head, scripts and styles of a whole page in front.
std::string realPage(size_t n)
{
    const std::string head = "<html><head><meta charset=\"utf-8\"><title>Release notes</title>"
                             "<link rel=stylesheet href=\"/style.css\"><script src=\"/app.js\"></script>"
                             "<style>p { margin: 0 } a:hover { color: red }</style></head><body>";
    std::string section;
    for (int i = 0; i < 8; ++i) {
        section += "<p class=\"note\">The <a href=\"porting_to.html#s" + std::to_string(i)
            + "\">porting guide</a> says what changed; see also <a href=\"../onlinedocs/index.html?lang=en&amp;v=12\">"
              "the manual</a> and <code>-std=c++20</code> &mdash; "
            + kProse + "</p>\n";
    }
    section += "<ul><li><a href=\"https://gcc.gnu.org/bugzilla/show_bug.cgi?id=1234\">PR 1234</a></li>"
               "<li><a href=\"#top\">Back to the top</a></li></ul>"
               "<a href=\"/images/\"><img src=\"logo.png\" alt=\"The logo\" width=40 height=40></a>\n"
               "<script>document.querySelectorAll('a').forEach(a => a.title = a.href);</script>\n";
    return head + repeatTo(section, n - head.size());
}

const std::string kPageAddress = "https://gcc.gnu.org/gcc-12/changes.html";

struct HtmlCase
{
    const char* name;
    std::function<std::string(size_t)> make;
};

const std::vector<HtmlCase> kHtmlCases = {
    { "real_page", realPage },
    // A comment that never closes: every "--" in it must be looked at once, not again and again.
    { "unclosed_comment",
      [](size_t n) { return "<p><a href=x>x</a> <!--" + repeatTo("- -> --!x <a href=y>", n - 24); } },
    // One tag whose attributes never end.
    { "endless_attributes", [](size_t n) { return "<a href=x>x</a> <p" + repeatTo(" x=1 y='2' z", n - 18); } },
    // A link in every 16 bytes, each made absolute against the page's address.
    { "relative_links", [](size_t n) { return repeatTo("<a href=../x>x</a>", n); } },
    // A script full of almost-ends.
    { "script_of_near_ends",
      [](size_t n) { return "<a href=x>x</a><script>" + repeatTo("</scrip</scriptx ", n - 23); } },
    // References in every value and every text.
    { "references",
      [](size_t n) { return repeatTo("<a href=\"?a=&amp;b&#38;c&copy=1\">&eacute;&#x41;&notin;</a>", n); } },
};

void pressBenchmark(benchmark::State& state, const Case& c)
{
    const auto size = static_cast<size_t>(state.range(0));
    const std::string original = c.make(size);
    MemoryClipboard clipboard;
    std::string url;
    std::string name;
    bool found = false;
    size_t extraPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clipboard.text = original;
        url.clear();
        url.shrink_to_fit();
        name.clear();
        name.shrink_to_fit();
        const size_t before = g_current.load();
        g_peak.store(before);
        state.ResumeTiming();

        linkstow::parse(clipboard, linkstow::NameMarks {}, 40, url, name, found);

        state.PauseTiming();
        extraPeak = std::max(extraPeak, g_peak.load() - before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(found);
    }
    state.counters["peak_texts"] = static_cast<double>(extraPeak) / static_cast<double>(size);
    state.counters["url_bytes"] = static_cast<double>(url.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void htmlPressBenchmark(benchmark::State& state, const HtmlCase& c)
{
    const auto size = static_cast<size_t>(state.range(0));
    const std::string original = c.make(size);
    MemoryClipboard clipboard;
    std::string url;
    std::string name;
    bool found = false;
    size_t extraPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clipboard.text = "The porting guide says what changed";
        clipboard.html = linkstow::HtmlForm { original, kPageAddress };
        const size_t before = g_current.load();
        g_peak.store(before);
        state.ResumeTiming();

        linkstow::parse(clipboard, linkstow::NameMarks {}, 40, url, name, found);

        state.PauseTiming();
        extraPeak = std::max(extraPeak, g_peak.load() - before);
        clipboard.text.clear();
        clipboard.text.shrink_to_fit();
        state.ResumeTiming();
        benchmark::DoNotOptimize(found);
    }
    state.counters["peak_texts"] = static_cast<double>(extraPeak) / static_cast<double>(size);
    state.counters["url_bytes"] = static_cast<double>(url.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void memcpyBenchmark(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    std::vector<char> from(size, 'x');
    std::vector<char> to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// Collects the times to print the ratios after the usual report.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Names read "press/<case>/<bytes>/real_time" and "memcpy/<bytes>/real_time".
            std::string name = run.benchmark_name();
            name = name.substr(0, name.rfind('/'));
            const size_t slash = name.rfind('/');
            m_times[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto& copy = m_times["memcpy"];
        std::printf("\n%-22s %8s %14s %14s\n", "case", "MiB", "press/memcpy", "growth per 4x");
        // memcpy's own row shows what the caches make of each step in size.
        for (const auto& [name, times] : m_times) {
            double previous = 0;
            for (const auto& [bytes, time] : times) {
                if (!copy.contains(bytes))
                    continue; // memcpy was filtered out
                const double growth = previous > 0 ? time / previous : 0;
                std::printf("%-22s %8ld %14.1f %14s\n", name == "memcpy" ? "memcpy" : name.c_str() + 6, bytes >> 20,
                            time / copy.at(bytes), previous > 0 ? std::to_string(growth).substr(0, 4).c_str() : "-");
                previous = time;
            }
        }
    }

private:
    std::map<std::string, std::map<long, double>> m_times;
};

// The ways of use beside the benchmarks, for bench/html_press_vs_xclip.sh; nothing when none.
std::optional<int> runTool(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write-html") == 0) {
        const std::string page = realPage(static_cast<size_t>(std::atol(argv[3])) * 1000 * 1000);
        std::FILE* file = std::fopen(argv[2], "wb");
        const bool written = file != nullptr && std::fwrite(page.data(), 1, page.size(), file) == page.size();
        return (file != nullptr && std::fclose(file) == 0 && written) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--press-html") == 0) {
        std::FILE* file = std::fopen(argv[2], "rb");
        if (file == nullptr)
            return 1;
        MemoryClipboard clipboard;
        clipboard.html = linkstow::HtmlForm { std::string(), kPageAddress };
        char buffer[1 << 16];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            clipboard.html->html.append(buffer, n);
        std::fclose(file);
        clipboard.text = "no address in the text";
        std::string url;
        std::string name;
        bool found = false;
        const auto start = std::chrono::steady_clock::now();
        linkstow::parse(clipboard, linkstow::NameMarks {}, 40, url, name, found);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("%.1f\n", took.count());
        return found ? 0 : 1;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> tool = runTool(argc, argv))
        return *tool;
    constexpr int64_t kMiB = 1 << 20;
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("press/") + c.name).c_str(), pressBenchmark, c)
            ->RangeMultiplier(4)
            ->Range(kMiB, 64 * kMiB)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const HtmlCase& c : kHtmlCases) {
        benchmark::RegisterBenchmark((std::string("press/html_") + c.name).c_str(), htmlPressBenchmark, c)
            ->Arg(50 * kMiB)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("memcpy", memcpyBenchmark)
        ->RangeMultiplier(4)
        ->Range(kMiB, 64 * kMiB)
        ->Arg(50 * kMiB)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
