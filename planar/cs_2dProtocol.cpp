// planar/cs_2dProtocol.cpp
//
// cs_2d: the two diagnostic facilities. The call protocol is a text file of numbered lines about
// calls on the solver's interface. The parameter search builds a six-point test mechanism through
// the solver's own interface, walks it at random and reports shapes in which the iterative
// solving finds many zeros.
#include "planar/cs_2d.h"

#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "planar/line_obj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

// Fixed, so that a reported shape can be found again by running the search once more.
constexpr unsigned kParamSearchSeed = 5489u;
// The random numbers are those of a 15-bit generator, scaled to a walk step in [-0.05, 0.05).
constexpr int kRandomMax = 32767;
constexpr double kWalkStep = 0.1;
// A coordinate that wandered further than this from the origin starts again near it.
constexpr double kCoordinateLimit = 3.0;
// A shape is reported when one configuration has this many zeros, or all eight together this many.
constexpr int kReportMaxZeros = 4;
constexpr int kReportSumZeros = 16;

struct SearchPoint {
    const char* name;
    double x, y;
    int status;
};

const SearchPoint kSearchPoints[] = {
    {"p1", 0.2, 0.0, 1}, {"p2", 0.7, 0.0, 1}, {"p3", 0.9, 0.4, 0},
    {"p4", 0.8, 0.8, 0}, {"p5", 0.3, 0.7, 0}, {"p6", 0.1, 0.5, 0},
};

struct SearchDistance {
    const char* name;
    double value;
    int from, to;   // indices into kSearchPoints
};

const SearchDistance kSearchDistances[] = {
    {"b", 0.45, 1, 2}, {"c", 0.41, 2, 3}, {"d", 0.51, 3, 4}, {"e", 0.28, 4, 5},
    {"f", 0.51, 5, 0}, {"g", 1.0, 0, 3},  {"h", 0.81, 1, 4}, {"i", 0.81, 2, 5},
};

constexpr int kNumPoints = 6;
constexpr int kNumDistances = 8;

}   // namespace

// ---- call protocol ----------------------------------------------------------------------------

int cs_2d::dbgProtNextNo()
{
    return ++protocolCount_;
}

int cs_2d::dbgProtCount()
{
    return protocolCount_;
}

int cs_2d::dbgProtCallsToFile(const char* path)
{
    if (protocolOn_)
        dbgStopProtCallsToFile();
    if (path == nullptr)
        return 0;
    protocolFile_ = std::fopen(path, "w");
    if (protocolFile_ == nullptr)
        return protocolOn_;
    protocolOn_ = 1;
    std::fprintf(protocolFile_, "%4d: cs_theModItf::dbgProtCallsToFile(%s)\n", dbgProtNextNo(), path);
    std::fflush(protocolFile_);
    return protocolOn_;
}

bool cs_2d::dbgStopProtCallsToFile()
{
    if (!protocolOn_ || protocolFile_ == nullptr)
        return false;
    std::fprintf(protocolFile_, "cs_theModItf::dbgStopProtCallsToFile()\n");
    protocolOn_ = 0;
    std::fclose(protocolFile_);
    protocolFile_ = nullptr;
    protocolCount_ = 0;
    return true;
}

bool cs_2d::dbgProtWrite(const char* text)
{
    if (!protocolOn_ || protocolFile_ == nullptr)
        return false;
    std::fprintf(protocolFile_, "%s", text != nullptr ? text : "");
    std::fflush(protocolFile_);
    return true;
}

// ---- parameter search -------------------------------------------------------------------------

void cs_2d::dbgParamSearch(int mode)
{
    if (mode != 1)
        return;
    const char* const rule = "\n-------------------------------------------------------\n\n";
    std::printf("%s", rule);
    std::printf("   Search for other interesting parameters of 6pts01.mec\n");
    std::printf("%s", rule);

    // The test mechanism: p1 and p2 fixed, four free points held by eight fixed distances.
    std::vector<std::unique_ptr<CSTO2_pointNFT>> points;
    for (const SearchPoint& p : kSearchPoints) {
        points.push_back(std::make_unique<CSTO2_pointNFT>(p.x, p.y));
        points.back()->setName(p.name);
        points.back()->setDescription("");
        points.back()->setStatus(p.status);
        declarePoint(points.back().get());
    }
    std::vector<std::unique_ptr<CSTO_paramNFT>> distances;
    for (const SearchDistance& d : kSearchDistances) {
        distances.push_back(std::make_unique<CSTO_paramNFT>(d.value));
        distances.back()->setName(d.name);
        distances.back()->setDescription("");
        distances.back()->setStatus(1);
        declareParam(distances.back().get());
    }
    for (int i = 0; i < kNumDistances; ++i)
        vtov(points[size_t(kSearchDistances[i].from)].get(),
             points[size_t(kSearchDistances[i].to)].get(), distances[size_t(i)].get(), nullptr);
    makeConsistent(nullptr);
    printObjects();

    // The network arguments the walk moves: the coordinates and the distances.
    std::array<cn_arg*, kNumPoints> xs{};
    std::array<cn_arg*, kNumPoints> ys{};
    std::array<cn_arg*, kNumDistances> lengths{};
    bool complete = true;
    auto argNamed = [&](const std::string& name) {
        auto* arg = dynamic_cast<cn_arg*>(findObjectByName(name.c_str()));
        if (arg == nullptr) {
            std::fprintf(stderr, "ERROR: cs_2d::dbgParamSearch: no argument %s\n", name.c_str());
            complete = false;
        }
        return arg;
    };
    for (int i = 0; i < kNumPoints; ++i) {
        xs[size_t(i)] = argNamed(std::string(kSearchPoints[i].name) + ".X");
        ys[size_t(i)] = argNamed(std::string(kSearchPoints[i].name) + ".Y");
    }
    for (int i = 0; i < kNumDistances; ++i)
        lengths[size_t(i)] = argNamed(kSearchDistances[i].name);

    std::mt19937 generator(kParamSearchSeed);
    std::uniform_int_distribution<int> random(0, kRandomMax);
    auto walkStep = [&] { return random(generator) / (kRandomMax + 1.0) * kWalkStep - kWalkStep / 2; };
    for (int i = 0; i < 3; ++i)
        random(generator);
    auto moveBy = [&](cn_arg* arg, double dx) {
        if (std::fabs(arg->addToValue(dx, 1)) > kCoordinateLimit)
            arg->setValue(walkStep(), 1);
    };

    // A plan must outlive each makeConsistent, or setPlanCfg finds none: with AUTO_PLAN the
    // solver keeps the plan of the whole-network change between the calls.
    cnContext* context = getContext();
    const int savedAutoPlan = context->DBG_B_AUTO_PLAN;
    context->DBG_B_AUTO_PLAN = 1;
    for (int iteration = 0; complete && iteration < paramSearchIterations_; ++iteration) {
        for (int i = 2; i < kNumPoints; ++i) {
            moveBy(xs[size_t(i)], walkStep());
            moveBy(ys[size_t(i)], walkStep());
        }
        point_obj at[kNumPoints];
        for (int i = 0; i < kNumPoints; ++i)
            at[i] = point_obj(xs[size_t(i)]->getValue(), ys[size_t(i)]->getValue());
        line_obj through13;
        line_obj through26;
        through13.setThrough(at[0], at[2]);
        through26.setThrough(at[1], at[5]);
        if (std::optional<point_obj> meet = through13.intersect(through26)) {
            moveBy(xs[3], meet->x);
            moveBy(ys[3], meet->y);
        }
        for (int i = 0; i < kNumDistances; ++i) {
            const SearchDistance& d = kSearchDistances[i];
            const double dx = xs[size_t(d.to)]->getValue() - xs[size_t(d.from)]->getValue();
            const double dy = ys[size_t(d.to)]->getValue() - ys[size_t(d.from)]->getValue();
            lengths[size_t(i)]->setValue(std::sqrt(dx * dx + dy * dy), 1);
        }
        int found = 0;
        int sum = 0;
        int max = 0;
        for (int combination = 0; combination < 8; ++combination) {
            setPlanCfg("p4", (combination >> 2) & 1);
            setPlanCfg("p5", (combination >> 1) & 1);
            setPlanCfg("p6", combination & 1);
            if (!makeConsistent(nullptr))
                continue;
            ++found;
            sum += g_zfZeroCount;
            max = std::max(max, g_zfZeroCount);
        }
        if (max < kReportMaxZeros && sum < kReportSumZeros)
            continue;
        std::printf("-----------------------------------------------\nfound %d   maxNumNst %d  sumNst %d\n\n",
                    found, max, sum);
        for (int i = 0; i < kNumPoints; ++i)
            std::printf("Point2 %s %11.8lf %11.8lf\n", kSearchPoints[i].name,
                        xs[size_t(i)]->getValue(), ys[size_t(i)]->getValue());
    }
    context->DBG_B_AUTO_PLAN = savedAutoPlan;

    // The test mechanism dies with this call: its descriptions and network go with it.
    changedElement_ = nullptr;
    changedObject_ = nullptr;
    for (auto& point : points)
        removeElement(point.get());
    for (auto& distance : distances)
        removeElement(distance.get());
}
