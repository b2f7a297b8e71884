/*
 * Builds the live chart's channels, one TKanal for each row of the recorded-values table, each
 * covering the day that ends at the clock's time, and owns them as raw pointers that
 * DestroyChannels and the destructor delete. BuildChannels reopens ADOStoredProc1 and
 * ADOTableValues before it walks the rows, and ReloadChannels hands the same channels and clock to
 * the chart. Database failures are caught here and shown to the operator, not passed on.
 */
#include "app/ChartRefresher.h"

#include <utility>

#include "app/LiveChart.h"
#include "db/DataModule.h"
#include "device/Operator.h"
#include "dialogs/Strings.h"
#include "reports/Kanal.h"

namespace tarvo {

TChartRefresher::TChartRefresher(TDModule& dm, TLiveChart& chart, QObject* owner, std::function<QDateTime()> clock)
    : dm_(dm), chart_(chart), owner_(owner), clock_(std::move(clock))
{
}

TChartRefresher::~TChartRefresher() { DestroyChannels(); }

void TChartRefresher::BuildChannels()
{
    try {
        dm_.ADOStoredProc1.OpenFresh();
        TTable& values = dm_.ADOTableValues;
        values.OpenFresh();
        for (values.First(); !values.Eof(); values.Next()) {
            const int idValue = values.AsInt(QStringLiteral("ID_Value"));
            const QString naziv = values.AsString(QStringLiteral("Naziv"));
            const auto colour = static_cast<uint32_t>(values.AsInt(QStringLiteral("ColorValue")));
            // The clock is read again for each row, so a later channel's window can end slightly
            // after an earlier one's.
            const QDateTime now = clock_();
            channels_.push_back(new TKanal(owner_, QStringLiteral("Dnevni"), ChartColor(SwapRedBlue(colour)), naziv,
                                           now.addDays(-1), now, idValue, chart_.Chart(),
                                           QStringLiteral("SelectMerenja"), dm_.ADOConnection1));
        }
    } catch (const std::exception& e) {
        Op().Message(StrMsg(StrGreskaParametra) + e.what());
    }
    // The window is still shown after a failure, over the day ending at a fresh clock reading.
    const QDateTime now = clock_();
    chart_.ShowWindow(now.addDays(-1), now);
}

void TChartRefresher::DestroyChannels()
{
    for (TKanal* channel : channels_)
        delete channel;
    channels_.clear();
}

void TChartRefresher::ReloadChannels()
{
    try {
        chart_.ReloadChannels(channels_, clock_);
    } catch (const std::exception&) {
        // The exception text is dropped, and the operator sees only the fixed warning.
        Op().Message(StrMsg(StrGreskaOsvezBaze), std::string(), BoxIcon::Warning);
    }
}

}  // namespace tarvo
