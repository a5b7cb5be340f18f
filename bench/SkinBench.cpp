// The skin's costs: cutting a mask into a region against Qt's own region from a bitmap of the
// same pixels (the ratio is printed at the end), and loading the default skin end to end,
// which the converter does at every start.
#include <benchmark/benchmark.h>

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "sonoxa/skin/MaskRegion.h"
#include "sonoxa/skin/Skin.h"

namespace {

const QRgb kMaskColour = qRgb(255, 0, 255);

// 1024 x 768 with a window outline and a few hundred shapes on the mask colour.
const QImage& busyMask() {
    static const QImage mask = [] {
        QImage image(1024, 768, QImage::Format_RGB32);
        image.fill(kMaskColour);
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRect(8, 8, 1008, 752), 40, 40);
        QRandomGenerator random(1);
        for (int i = 0; i < 400; ++i) {
            p.setBrush(i % 2 == 0 ? QColor(kMaskColour) : QColor(Qt::white));
            const QRect r(random.bounded(980), random.bounded(730), 8 + random.bounded(60),
                          8 + random.bounded(40));
            if (i % 3 == 0) {
                p.drawEllipse(r);
            } else {
                p.drawRoundedRect(r, 6, 6);
            }
        }
        return image;
    }();
    return mask;
}

void BM_RegionFromMaskBitmap(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sonoxa::RegionFromMaskBitmap(busyMask(), kMaskColour));
    }
}
BENCHMARK(BM_RegionFromMaskBitmap)->Unit(benchmark::kMillisecond);

// Qt from the same picture and colour: the one-bit mask, the bitmap, the region.
void BM_QtRegionFromBitmap(benchmark::State& state) {
    for (auto _ : state) {
        const QBitmap bitmap =
            QBitmap::fromImage(busyMask().createMaskFromColor(kMaskColour, Qt::MaskInColor));
        benchmark::DoNotOptimize(QRegion(bitmap));
    }
}
BENCHMARK(BM_QtRegionFromBitmap)->Unit(benchmark::kMillisecond);

class NoWindow : public sonoxa::SkinHost {
  public:
    void showSurface(const QRect&) override {}
    void resizeWindow(int, int) override {}
    int mainState(int kind) override { return kind == sonoxa::kStateSoundOn ? 1 : 0; }
    int listInfo(int) override { return 0; }
    sonoxa::MasterVolume masterVolume() override { return {40000, 40000}; }
    void setMasterVolume(int, int) override {}
    void seekToPercent(int) override {}
};

void BM_LoadDefaultSkin(benchmark::State& state) {
    NoWindow host;
    for (auto _ : state) {
        sonoxa::Skin skin(host, BENCH_APP_DIR "/Dav2idi");
        skin.LoadFaces("skin.ini");
        skin.LoadButtons("skin.ini");
        skin.LoadListViewPlaces("skin.ini");
        skin.LoadSliders("skin.ini");
        skin.DrawInitialControls();
        if (skin.buttons().count() == 0) {
            state.SkipWithError("the default skin is not staged in " BENCH_APP_DIR);
            return;
        }
    }
}
BENCHMARK(BM_LoadDefaultSkin)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's best time per iteration over its repetitions, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            const auto it = times.find(name);
            times[name] = it == times.end() ? time : std::min(it->second, time);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ours = reporter.times.find("BM_RegionFromMaskBitmap");
    const auto qt = reporter.times.find("BM_QtRegionFromBitmap");
    if (ours != reporter.times.end() && qt != reporter.times.end() && qt->second > 0) {
        std::printf("mask region 1024x768, ours / Qt's: %.2f (best runs)\n",
                    ours->second / qt->second);
    }
    return 0;
}
