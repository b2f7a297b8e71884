// The chart refresher: one live channel per recorded value on the live chart, showing the last
// day, read again from the database on every refresh tick (after the minute's rows are written).
#pragma once

#include <QDateTime>
#include <functional>
#include <vector>

class QObject;

namespace tarvo {

class TDModule;
class TKanal;
class TLiveChart;

class TChartRefresher {
public:
    // owner: the channels' owner; clock: the moment the chart's window ends at.
    TChartRefresher(TDModule& dm, TLiveChart& chart, QObject* owner, std::function<QDateTime()> clock);
    ~TChartRefresher();
    TChartRefresher(const TChartRefresher&) = delete;
    TChartRefresher& operator=(const TChartRefresher&) = delete;

    // A channel per row of the recorded values, then the chart's window over the last day.
    // A failure is reported to the operator; the channels built so far stay.
    void BuildChannels();
    // Destroys every channel.
    void DestroyChannels();
    // Every channel read again up to now; a failure is reported as a warning.
    void ReloadChannels();

    const std::vector<TKanal*>& Channels() const { return channels_; }

private:
    TDModule& dm_;
    TLiveChart& chart_;
    QObject* owner_;
    std::function<QDateTime()> clock_;
    std::vector<TKanal*> channels_;
};

}  // namespace tarvo
