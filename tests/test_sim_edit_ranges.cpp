// The panel's editor and the simulated controller judge a write by the same rules: for every
// writable number of every type, in representative device states, the simulator takes both
// ends of what the editor offers and refuses one step beyond either end.
#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SimDevice.h"
#include "devices/NDev.h"
#include "widgets/UpDown.h"
#include "devices/DeviceType.h"
#include "support/PanelKit.h"

using namespace tarvo;
using namespace tarvo::sim;

namespace {

using State = std::vector<std::pair<std::string, std::string>>;

// The defaults; each sensor where ranges follow "SN"; each decimals setting where decimals
// follow a parameter. Regulators with a manual mode are in it, where the output level is theirs.
std::vector<State> StatesOf(const DeviceTypeInfo& type)
{
    State base;
    if (type.IndexOf("MA") >= 0)
        base = {{"MA", "1"}, {"SW", ">0080"}};
    std::vector<State> states{base};
    for (int sn = 0; sn < type.SensorCount; ++sn) {
        states.push_back(base);
        states.back().push_back({"SN", std::to_string(sn)});
    }
    if (type.DecimalsParam)
        for (int dp = 0; dp <= 3; ++dp) {
            states.push_back(base);
            states.back().push_back({type.DecimalsParam, std::to_string(dp)});
        }
    return states;
}

std::string Describe(const DeviceTypeInfo& type, const State& state, const char* mnemonic)
{
    std::string s = std::string(type.Model) + " " + mnemonic + " in state";
    for (const auto& [m, v] : state)
        s += " " + m + "=" + v;
    return s;
}

class EditRangeWalk : public ::testing::Test {
protected:
    void SetUp() override { test::ResetBusAndOperator(); }

    // A fresh controller in the state, and the panel showing the same values.
    std::unique_ptr<SimDevice> Device(const DeviceTypeInfo& type, const State& state, TDeviceType& panel)
    {
        auto dev = std::make_unique<SimDevice>(type, 1, 1, rng_);
        for (const auto& [m, v] : state)
            dev->Force(dev->Index(m), v);
        for (int i = 0; i < type.ParamCount; ++i)
            if (type.Params[i].ValueKind == KindNumber)
                panel.Values[static_cast<size_t>(i)] = static_cast<float>(dev->NumAt(i));
        return dev;
    }

    // Whether a fresh controller in the state takes the text for parameter i.
    bool Takes(const DeviceTypeInfo& type, const State& state, TDeviceType& panel, int i, const std::string& text)
    {
        return Device(type, state, panel)->Write(i, text);
    }

    Rng rng_{7};
};

}  // namespace

TEST_F(EditRangeWalk, SimulatorTakesExactlyWhatTheEditorOffers)
{
    int walked = 0;
    for (const DeviceTypeInfo* type : AllTypes()) {
        std::unique_ptr<TDeviceType> panel(CreateDevicePanel(type->ID_Tip, nullptr, 1, 1));
        ASSERT_NE(panel, nullptr) << type->Model;
        for (const State& state : StatesOf(*type)) {
            for (int i = 0; i < type->ParamCount; ++i) {
                const ParamDesc& desc = type->Params[i];
                if (!desc.IsWritable() || desc.ValueKind != KindNumber)
                    continue;
                const std::string what = Describe(*type, state, desc.Mnemonic);
                Device(*type, state, *panel);
                panel->OpenParamEditor(i);
                if (!panel->EditorShown())
                    continue;  // crossed limits: nothing offered (tested per type)
                std::string lo, hi, below, above;
                if (desc.HasChoices()) {
                    const int offered = panel->VrednostCombo->count();
                    lo = "0";
                    hi = std::to_string(offered - 1);
                    below = "-1";
                    above = std::to_string(static_cast<int>(desc.MaxValue) + 1);
                } else {
                    const int d = panel->EditDecimals;
                    const double s = std::pow(10.0, d);
                    const long long first = panel->VrednostParametra->Minimum() + 1;
                    const long long last = panel->VrednostParametra->Maximum() - 1;
                    lo = FormatEditValue(first / s, d).toStdString();
                    hi = FormatEditValue(last / s, d).toStdString();
                    below = FormatEditValue((first - 1) / s, d).toStdString();
                    above = FormatEditValue((last + 1) / s, d).toStdString();
                }
                panel->CancelBtnClick();
                EXPECT_TRUE(Takes(*type, state, *panel, i, lo)) << what << ": lowest offered " << lo;
                EXPECT_TRUE(Takes(*type, state, *panel, i, hi)) << what << ": highest offered " << hi;
                EXPECT_FALSE(Takes(*type, state, *panel, i, below)) << what << ": under the range " << below;
                EXPECT_FALSE(Takes(*type, state, *panel, i, above)) << what << ": over the range " << above;
                ++walked;
            }
        }
    }
    EXPECT_GT(walked, 0);
}
