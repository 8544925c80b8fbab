#include "bench/scoreTable.h"

#include "bench/errorSummary.h"

#include <cmath>
#include <cstdio>

namespace bench {

namespace {

std::string figures(const std::vector<double>& errors) {
    const ErrorSummary s = summarize(errors);
    char text[96];
    if (s.count == 0)
        std::snprintf(text, sizeof text, "%5s %6s %5s %5s %5s %5s", "0", "-", "-", "-", "-", "-");
    else
        std::snprintf(text, sizeof text, "%5zu %+6.1f %5.1f %5.1f %4.0f%% %4.0f%%", s.count,
                      s.median, s.meanAbsolute, s.sd, 100 * s.within8, 100 * s.within20);
    return text;
}

std::size_t beyondBound(const std::vector<LeadSt>& leads) {
    std::size_t beyond = 0;
    for (const LeadSt& lead : leads)
        if (std::fabs(lead.medianMv) > stBoundMv) ++beyond;
    return beyond;
}

}  // namespace

std::string tableHead() {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%-9s %-6s %6s | J %5s %6s %5s %5s %5s %5s | onset %5s %6s %5s %5s %5s %5s",
                  "record", "source", "marked", "n", "median", "MAE", "SD", "<=8", "<=20", "n",
                  "median", "MAE", "SD", "<=8", "<=20");
    return text;
}

std::string sourceLine(const std::string& record, const std::string& source, int marked,
                       const SourceErrors& errors) {
    char text[64];
    std::snprintf(text, sizeof text, "%-9s %-6s %6d", record.c_str(), source.c_str(), marked);
    return std::string(text) + " | J " + figures(errors.jMs) + " | onset " +
           figures(errors.onsetMs);
}

std::string leadsLine(const std::vector<LeadSt>& leads) {
    std::vector<double> medians;
    for (const LeadSt& lead : leads) medians.push_back(1000 * lead.medianMv);
    const ErrorSummary s = summarize(medians);
    const std::size_t beyond = beyondBound(leads);
    char text[200];
    std::snprintf(text, sizeof text,
                  "ST leads beyond 25 uV: %zu of %zu (%.1f %%); per-lead median error: median "
                  "%+.1f uV, mean absolute %.1f uV",
                  beyond, leads.size(),
                  leads.empty()
                      ? 0.0
                      : 100.0 * static_cast<double>(beyond) / static_cast<double>(leads.size()),
                  s.median, s.meanAbsolute);
    return text;
}

std::string goalLines(const std::string& source, const SourceErrors& pooled,
                      const std::vector<LeadSt>& leads) {
    std::string lines;
    const char* names[] = {"J (QRS end)", "QRS onset"};
    const std::vector<double>* sets[] = {&pooled.jMs, &pooled.onsetMs};
    for (int i = 0; i < 2; ++i) {
        const ErrorSummary s = summarize(*sets[i]);
        const bool met = s.count > 0 && s.meanAbsolute <= 10 && s.sd <= 12;
        char text[200];
        std::snprintf(text, sizeof text,
                      "goal %-6s %-11s MAE <= 10 ms and SD <= 12 ms: MAE %.1f ms, SD %.1f ms: %s\n",
                      source.c_str(), names[i], s.meanAbsolute, s.sd, met ? "met" : "not met");
        lines += text;
    }
    const std::size_t beyond = beyondBound(leads);
    const bool met = !leads.empty() && 100 * beyond <= 8 * leads.size();
    char text[200];
    std::snprintf(text, sizeof text,
                  "goal %-6s ST leads    at most 8 %% beyond 25 uV: %zu of %zu: %s\n",
                  source.c_str(), beyond, leads.size(), met ? "met" : "not met");
    return lines + text;
}

}  // namespace bench
