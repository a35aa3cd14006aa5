// The channel windows' description: the texts and rules of every field, panel and table.
#include "channels/channel_layout.h"

#include "channels/channel_fields.h"
#include "channels/channel_page.h"

namespace zvr {

namespace {

using D = TDecimals;
constexpr auto kN = TSelectKind::ManningN;

constexpr const TInputSlot& Trap(int slot) { return kTrapSlots[slot - 1]; }
constexpr const TInputSlot& Circ(int slot) { return kCircSlots[slot - 1]; }

// Texts some pages word otherwise than the record.
constexpr std::string_view kLeftTypo = "Channel side slope - left side (horizonal/vertical)";
constexpr std::string_view kRightTypo = "Channel side slope - right side (horizonal/vertical)";
constexpr int kWideSlope = 13;  // the critical-depth page's bottom slope field

constexpr TFieldLayout kTrapFields[] = {
    OnPage(0, "OvcSFCritFRate", Trap(trap::kFlowRate)),
    WithMaxLength(OnPage(0, "OvcSFCritBSlope", Trap(trap::kBottomSlope)), kWideSlope),
    WithHint(OnPage(0, "OvcSFCritManN", Trap(trap::kManningN)),
             "Manning's  roughness coefficient (n-value)"),
    OnPage(0, "OvcSFCritLSS", Trap(trap::kLeftSlope)),
    OnPage(0, "OvcSFCritRSS", Trap(trap::kRightSlope)),
    OnPage(0, "OvcSFCritBWid", Trap(trap::kBottomWidth)),

    OnPage(1, "OvcSFNormFRate", Trap(trap::kFlowRate)),
    OnPage(1, "OvcSFNormBSlope", Trap(trap::kBottomSlope)),
    OnPage(1, "OvcSFNormManN", Trap(trap::kManningN)),
    WithHint(OnPage(1, "OvcSFNormLSS", Trap(trap::kLeftSlope)), kLeftTypo),
    WithHint(OnPage(1, "OvcSFNormRSS", Trap(trap::kRightSlope)), kRightTypo),
    OnPage(1, "OvcSFNormBWid", Trap(trap::kBottomWidth)),

    OnPage(2, "OvcSFRateBSlope", Trap(trap::kBottomSlope)),
    OnPage(2, "OvcSFRateManN", Trap(trap::kManningN)),
    OnPage(2, "OvcSFRateLSS", Trap(trap::kLeftSlope)),
    OnPage(2, "OvcSFRateRSS", Trap(trap::kRightSlope)),
    OnPage(2, "OvcSFRateBWid", Trap(trap::kBottomWidth)),
    OnPage(2, "OvcSFRateFDMin", Trap(trap::kStartDepth)),
    OnPage(2, "OvcSFRateFDInc", Trap(trap::kDepthIncrement)),
    OnPage(2, "OvcSFRateFDCnt", Trap(trap::kIncrements)),

    OnPage(3, "OvcSFProfFRate", Trap(trap::kFlowRate)),
    OnPage(3, "OvcSFProfBSlope", Trap(trap::kBottomSlope)),
    OnPage(3, "OvcSFProfManN", Trap(trap::kManningN)),
    WithHint(OnPage(3, "OvcSFProfLSS", Trap(trap::kLeftSlope)), kLeftTypo),
    OnPage(3, "OvcSFProfRSS", Trap(trap::kRightSlope)),
    OnPage(3, "OvcSFProfBWid", Trap(trap::kBottomWidth)),
    OnPage(3, "OvcSFProfStaMin", Trap(trap::kStartStation)),
    OnPage(3, "OvcSFProfStaInc", Trap(trap::kChannelLength)),
    OnPage(3, "OvcSFProfStaCnt", Trap(trap::kSections)),
    OnPage(3, "OvcSFProfFLE", Trap(trap::kFlowLine)),
    OnPage(3, "OvcSFProfWSE", Trap(trap::kWaterSurface)),
};

constexpr TFieldLayout kCircFields[] = {
    OnPage(0, "OvcSFCritFRate", Circ(circ::kFlowRate)),
    WithMaxLength(OnPage(0, "OvcSFCritBSlope", Circ(circ::kBottomSlope)), kWideSlope),
    OnPage(0, "OvcSFCritManN", Circ(circ::kManningN)),
    WithHint(OnPage(0, "OvcSFCritDiam", Circ(circ::kDiameter)), "Channel  diameter"),

    OnPage(1, "OvcSFNormFRate", Circ(circ::kFlowRate)),
    OnPage(1, "OvcSFNormBSlope", Circ(circ::kBottomSlope)),
    OnPage(1, "OvcSFNormManN", Circ(circ::kManningN)),
    OnPage(1, "OvcSFNormDiam", Circ(circ::kDiameter)),

    OnPage(2, "OvcSFRateBSlope", Circ(circ::kBottomSlope)),
    OnPage(2, "OvcSFRateManN", Circ(circ::kManningN)),
    OnPage(2, "OvcSFRateDiam", Circ(circ::kDiameter)),
    OnPage(2, "OvcSFRateFDMin", Circ(circ::kStartDepth)),
    OnPage(2, "OvcSFRateFDInc", Circ(circ::kDepthIncrement)),
    OnPage(2, "OvcSFRateFDCnt", Circ(circ::kIncrements)),

    OnPage(3, "OvcSFProfFRate", Circ(circ::kFlowRate)),
    OnPage(3, "OvcSFProfBSlope", Circ(circ::kBottomSlope)),
    OnPage(3, "OvcSFProfManN", Circ(circ::kManningN)),
    OnPage(3, "OvcSFProfDiam", Circ(circ::kDiameter)),
    OnPage(3, "OvcSFProfStaMin", Circ(circ::kStartStation)),
    OnPage(3, "OvcSFProfStaInc", Circ(circ::kChannelLength)),
    OnPage(3, "OvcSFProfStaCnt", Circ(circ::kSections)),
    OnPage(3, "OvcSFProfFLE", Circ(circ::kFlowLine)),
    OnPage(3, "OvcSFProfWSE", Circ(circ::kWaterSurface)),
};

// Both channels show the same panels.
constexpr TPanelLayout kPanels[] = {
    {0, "Critical Depth:", "PanelCritCDep", 1, 1, D::Dp, 3, "LabCritCDepth"},
    {0, "Critical Slope:", "PanelCritCSlope", 2, 2, D::DpPlus2, 1, "LabCritCSlope"},
    {0, "Flow Velocity:", "PanelCritFVel", 3, 3, D::Dp, 3, "LabCritFVel"},
    {0, "Froude Number:", "PanelCritFNum", 4, 4, D::DpPlus1, 2, "LabCritFroude"},
    {0, "Velocity Head:", "PanelCritVHead", 5, 5, D::Dp, 3, "LabCritVHead"},
    {0, "Energy Head:", "PanelCritEHead", 6, 6, D::Dp, 3, "LabCritEHead"},
    {0, "Cross-Sectional Area of Flow:", "PanelCritXArea", 7, 7, D::Dp, 3, "LabCritXArea"},
    {0, "Top Width of Flow:", "PanelCritTWid", 8, 8, D::Dp, 3, "LabCritTopWid"},
    {1, "Normal Depth:", "PanelNormNDep", 1, 1, D::Dp, 2, "LabNormNDepth"},
    {1, "Flow Velocity:", "PanelNormFVel", 2, 2, D::Dp, 2, "LabNormFVel"},
    {1, "Froude Number:", "PanelNormFNum", 3, 3, D::DpPlus1, 1, "LabNormFroude"},
    {1, "Velocity Head:", "PanelNormVHead", 4, 4, D::Dp, 2, "LabNormVHead"},
    {1, "Energy Head:", "PanelNormEHead", 5, 5, D::Dp, 2, "LabNormEHead"},
    {1, "Cross-Sectional Area of Flow:", "PanelNormXArea", 6, 6, D::Dp, 2, "LabNormXArea"},
    {1, "Top Width of Flow:", "PanelNormTWid", 7, 7, D::Dp, 2, "LabNormTopWid"},
    {3, "Normal Depth:", "PanelProfNDep", 0, 9, D::Dp, 2, "LabProfNDep"},
    {3, "Critical Depth:", "PanelProfCDep", 0, 10, D::Dp, 2, "LabProfCDep"},
};

constexpr TPageLayout kPages[] = {{"Critical Depth", 0, false},
                                  {"Normal Depth", 1, false},
                                  {"Rating Curve", 2, true},
                                  {"Water Surface Profile", 3, true}};

constexpr std::string_view kNHint =
    "Manning's N table|Click to select predefined Manning's roughness coefficient";
static_assert(trap::kManningN == circ::kManningN);  // both channels share the buttons
constexpr TSelectLayout kSelects[] = {
    {0, "ButtonCritN", kN, trap::kManningN, 0, 0, kNHint, 105},
    {1, "ButtonNormN", kN, trap::kManningN, 0, 0, kNHint, 105},
    {2, "ButtonRateN", kN, trap::kManningN, 0, 0, kNHint, 105},
    {3, "ButtonProfN", kN, trap::kManningN, 0, 0, kNHint, 105},
};

constexpr std::array<TDecimals, kTableColumns> kRatingDecimals{
    D::Dp, D::Dp, D::Dp, D::DpPlus1, D::DpPlus1, D::DpPlus1, D::Dp, D::Dp};
constexpr std::array<TDecimals, kTableColumns> kProfileDecimals{
    D::Dp, D::Dp, D::Dp, D::Dp, D::Dp, D::Dp, D::DpPlus1, D::DpPlus4};

std::array<TTableLayout, 2> Tables(int increments, int sections) {
  return {{{kRatingPage, "TBLRating", "TBLRateBtnAdj", 110, ChannelTableHeadings(kRatingPage),
            kRatingDecimals, increments, 1},
           {kProfilePage, "TBLProfile", "TBLProfBtnAdj", 114, ChannelTableHeadings(kProfilePage),
            kProfileDecimals, sections, 0}}};
}

}  // namespace

const TStructureLayout& ChannelLayout(TStructureKind kind) {
  static const std::array<TTableLayout, 2> trapTables = Tables(trap::kIncrements, trap::kSections);
  static const std::array<TTableLayout, 2> circTables = Tables(circ::kIncrements, circ::kSections);
  static const TStructureLayout trapezoidal{TStructureKind::Trapezoidal, "Trapezoidal Channel",
                                            "Trapezoidal", "MDITrapForm", kTrapSlots,
                                            "Select the computation method", kPages, kTrapFields,
                                            kPanels, trapTables, kSelects};
  static const TStructureLayout circular{TStructureKind::Circular, "Circular Channel", "Circular",
                                         "MDICircForm", kCircSlots, "", kPages, kCircFields,
                                         kPanels, circTables, kSelects};
  return kind == TStructureKind::Circular ? circular : trapezoidal;
}

}  // namespace zvr
