// The bot's balance chart: money and rank against game minutes, as a designer would rather look at
// than read. Plain SVG, so any browser or image viewer opens it.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/bot/Bot.hpp"

namespace bot {

namespace {

// Sizes are in SVG user units; the margins leave a plot area of 590 by 310.
constexpr double kWidth = 720, kHeight = 400;
constexpr double kLeft = 70, kRight = 60, kTop = 40, kBottom = 50;

// A round step for an axis that shows about `ticks` marks up to `top`.
double niceStep(double top, int ticks) {
    // The floor of 1 keeps log10 away from zero. For a top of 2300 and 5 ticks, raw is 460 and
    // power 100; 100 and 200 are too small, so the step is 500.
    double raw = std::max(top, 1.0) / ticks;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only if rounding in log10 or pow leaves raw just above ten times the power.
    return 10.0 * power;
}

}  // namespace

std::string chartSvg(const std::vector<Sample>& samples) {
    // These starting values are the least the axes cover, and they keep the divisions below from
    // dividing by zero when there are no samples.
    double minutes = 1.0, money = 100.0;
    int rank = 1;
    for (const Sample& s : samples) {
        minutes = std::max(minutes, s.time / 60.0);
        money = std::max(money, static_cast<double>(s.money));
        rank = std::max(rank, s.rank);
    }
    // Each axis ends on a whole step: 2300 with a step of 500 gives a top of 2500.
    const double moneyStep = niceStep(money, 5), moneyTop = std::ceil(money / moneyStep) * moneyStep;
    const double minuteStep = niceStep(minutes, 8), minuteTop = std::ceil(minutes / minuteStep) * minuteStep;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto x = [&](double seconds) { return kLeft + plotW * (seconds / 60.0) / minuteTop; };
    // SVG's y grows downwards, hence the 1 - ...: no money lies at y 350, the top of the scale at
    // 40.
    auto yMoney = [&](double m) { return kTop + plotH * (1.0 - m / moneyTop); };
    // Dividing by rank + 1 leaves a free band above the highest rank: with a highest rank of 3, it
    // is drawn at y 117.5, a quarter of the way down.
    auto yRank = [&](double r) { return kTop + plotH * (1.0 - r / (rank + 1)); };

    std::ostringstream svg;
    // Applies to every floating-point number written below, so minute labels show one decimal,
    // enough for a step of 0.2; money labels are cast to whole numbers instead.
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"16\">Autoplay: money and rank over game time</text>\n";
    // Grid and axes.
    for (double m = 0; m <= moneyTop + 1e-9; m += moneyStep)
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotW << "\" y1=\"" << yMoney(m) << "\" y2=\"" << yMoney(m)
            << "\" stroke=\"#e4e4e4\"/><text x=\"" << kLeft - 8 << "\" y=\"" << yMoney(m) + 4
            << "\" text-anchor=\"end\" fill=\"#2a7a2a\">" << static_cast<long>(m) << "</text>\n";
    // The small tolerance, as in the money loop, keeps the last mark when adding a fractional step
    // repeatedly overshoots the top slightly.
    for (double t = 0; t <= minuteTop + 1e-9; t += minuteStep)
        svg << "<text x=\"" << x(t * 60.0) << "\" y=\"" << kTop + plotH + 18 << "\" text-anchor=\"middle\">" << t
            << "</text>\n";
    for (int r = 0; r <= rank; ++r)
        svg << "<text x=\"" << kLeft + plotW + 8 << "\" y=\"" << yRank(r) + 4 << "\" fill=\"#2450a8\">" << r << "</text>\n";
    svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#888888\"/>\n"
        << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 12 << "\" text-anchor=\"middle\">game minutes</text>\n"
        << "<text x=\"16\" y=\"" << kTop + plotH / 2 << "\" fill=\"#2a7a2a\" transform=\"rotate(-90 16 " << kTop + plotH / 2
        << ")\" text-anchor=\"middle\">money</text>\n"
        << "<text x=\"" << kWidth - 14 << "\" y=\"" << kTop + plotH / 2 << "\" fill=\"#2450a8\" transform=\"rotate(90 "
        << kWidth - 14 << " " << kTop + plotH / 2 << ")\" text-anchor=\"middle\">rank</text>\n";
    // Money as a line, rank as steps.
    svg << "<polyline fill=\"none\" stroke=\"#2a7a2a\" stroke-width=\"2\" points=\"";
    for (const Sample& s : samples) svg << x(s.time) << "," << yMoney(s.money) << " ";
    svg << "\"/>\n<polyline fill=\"none\" stroke=\"#2450a8\" stroke-width=\"2\" points=\"";
    // Each sample after the first adds two points, the old rank at the new time and then the new
    // rank. Going from rank 1 at 60 s to rank 2 at 65 s draws a flat line to 65 s and a vertical
    // rise there, not a slope.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) svg << x(samples[i].time) << "," << yRank(samples[i - 1].rank) << " ";
        svg << x(samples[i].time) << "," << yRank(samples[i].rank) << " ";
    }
    svg << "\"/>\n</svg>\n";
    return svg.str();
}

}  // namespace bot
