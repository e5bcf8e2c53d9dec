/*
 * Runs the sensor, range, gain and offset controls that several analog pages share, with m_scale
 * as the model between block and edits. A user's change is read into the model by ReadEdits, the
 * model works out the dependent values, and WriteEdits puts back those that differ. m_bWriting
 * mutes the notifications of the page's own writes, and focus checks tell typing from other
 * changes. DoScalingExchange has to attach the edits before InitScaling sets them up, and
 * SyncRangeAndGain belongs before the values are copied out. Records take the same values, and
 * during simulation the running block gets the scaling at once.
 */
#include "pages/AnalogScalingPage.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "controls/PageEditRules.h"
#include "editor/FenraView.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resource.h"

using pagerules::AnalogScaling;

IMPLEMENT_DYNAMIC(CAnalogScalingPage, CBlockPage)

namespace {

constexpr UINT kStringGainRange = 378;  // "Number between %.2f and %.2f"
constexpr WORD kNoSensorKey = 48001;    // "No sensor"
constexpr WORD kDecimalsKey = 48002;    // "Decimals in the Message text"

// The controls that "No sensor" hides, and the moves it makes: each control
// of the parameter group takes the place of its partner in the range group.
const UINT kRangeIds[] = {IDC_RANGE_GROUP, IDC_RANGE_MIN_LABEL, IDC_RANGE_MIN,     IDC_RANGE_MIN_SPIN,
                          IDC_RANGE_MAX_LABEL, IDC_RANGE_MAX, IDC_RANGE_MAX_SPIN};
// The entries pair up by index with kRangeIds, and the loops over both arrays count to seven, so a
// control can only be added to both together.
const UINT kParameterIds[] = {IDC_PARAMETER_GROUP, IDC_GAIN_LABEL, IDC_GAIN,       IDC_GAIN_SPIN,
                              IDC_OFFSET_LABEL,    IDC_OFFSET,     IDC_OFFSET_SPIN};

}  // namespace

BEGIN_MESSAGE_MAP(CAnalogScalingPage, CBlockPage)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CAnalogScalingPage::CAnalogScalingPage(UINT nIDTemplate, double dGainLow, const char16_t* pszPt100)
    : CBlockPage(nIDTemplate), m_scale(dGainLow), m_pszPt100(pszPt100), m_editGain(2, 2), m_editMin(5),
      m_editMax(5), m_editOffset(5) {}

// Compares window handles, because GetFocus may return another CWnd object for the same window.
BOOL CAnalogScalingPage::HasFocus(UINT nID) const {
  CWnd* pFocus = CWnd::GetFocus();
  CWnd* p = GetDlgItem(static_cast<int>(nID));
  return pFocus && p && pFocus->m_hWnd == p->m_hWnd;
}

void CAnalogScalingPage::DoScalingExchange(CDataExchange* pDX) {
  if (!m_editGain.m_hWnd) {
    DDX_Control(pDX, IDC_GAIN, m_editGain);
    DDX_Control(pDX, IDC_RANGE_MIN, m_editMin);
    DDX_Control(pDX, IDC_RANGE_MAX, m_editMax);
    DDX_Control(pDX, IDC_OFFSET, m_editOffset);
  }
  auto* pSensor = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
  // Fills the list once, before DDX_CBIndex selects in it. The position is the sensor number: the
  // PT100 entry is 3 and "No sensor" is 4.
  if (pSensor && pSensor->GetCount() == 0) {
    for (const char16_t* psz : {u"0 ... 10 V", u"0 ... 20 mA", u"4 ... 20 mA"}) pSensor->AddString(psz);
    pSensor->AddString(m_pszPt100);
    pSensor->AddString(PageText(kNoSensorKey, u"No sensor"));
  }
  // The sensor is not read back here, because OnSelchangeSensor hands each choice to the model
  // when it is made.
  if (pDX->m_bSaveAndValidate) {
    ReadEdits();
    DDX_Radio(pDX, IDC_CELSIUS, m_scale.nUnit);
    DDX_Radio(pDX, IDC_RESOLUTION_X1, m_scale.nResolution);
    DDX_Text(pDX, IDC_DECIMALS, m_nDecimals);
    m_nDecimals = std::clamp(m_nDecimals, 0, pageranges::kAnalogDecimalsHigh);
    return;
  }
  // Without the flag the EN_UPDATE and EN_CHANGE of these writes would go through OnCommand as if
  // typed, with only some of the edits filled.
  m_bWriting = TRUE;
  DDX_CBIndex(pDX, IDC_SENSOR, m_scale.nSensor);
  DDX_Radio(pDX, IDC_CELSIUS, m_scale.nUnit);
  DDX_Radio(pDX, IDC_RESOLUTION_X1, m_scale.nResolution);
  DDX_Text(pDX, IDC_DECIMALS, m_nDecimals);
  SetDlgItemText(IDC_RANGE_MIN, CString::Formatted(u"%d", m_scale.nMin));
  SetDlgItemText(IDC_RANGE_MAX, CString::Formatted(u"%d", m_scale.nMax));
  SetDlgItemText(IDC_OFFSET, CString::Formatted(u"%d", m_scale.nOffset));
  // The edit shows two decimals, so a stored gain of 1.256 appears as 1.26.
  SetDlgItemText(IDC_GAIN, CString::Formatted(u"%.2f", m_scale.dGain));
  SetDlgItemText(IDC_GAIN100, CString::Formatted(u"%d", m_scale.nGain100));
  m_bWriting = FALSE;
}

void CAnalogScalingPage::InitScaling() {
  UpdateDecimalsPreview();
  auto spin = [this](UINT nID) { return static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))); };
  for (UINT nID : {IDC_RANGE_MIN_SPIN, IDC_RANGE_MAX_SPIN})
    if (auto* p = spin(nID)) p->SetRange32(pagerules::kScaleRangeLow, pagerules::kScaleRangeHigh);
  if (auto* p = spin(IDC_GAIN_SPIN)) {
    // A spin holds whole numbers only, so the gain's bounds are turned into hundredths; on that
    // scale a gain of 1.25 is position 125.
    p->SetRange32(pagerules::GainSpinPosition(m_scale.GainLow()), pagerules::GainSpinPosition(pagerules::kScaleGainHigh));
    p->SetPos32(m_scale.nGain100);
  }
  if (auto* p = spin(IDC_OFFSET_SPIN)) p->SetRange32(pagerules::kScaleOffsetLow, pagerules::kScaleOffsetHigh);
  if (auto* p = spin(IDC_DECIMALS_SPIN)) p->SetRange32(0, pageranges::kAnalogDecimalsHigh);
  if (auto* p = static_cast<CEdit*>(GetDlgItem(IDC_DECIMALS))) p->LimitText(1);

  // The rectangles must be taken before LayoutForSensor moves anything, since they are the home
  // positions it returns to. They are kept in client coordinates because MoveWindow expects those
  // for a child window.
  m_layout.clear();
  for (const UINT* ids : {kRangeIds, kParameterIds})
    for (int i = 0; i < 7; ++i)
      if (CWnd* p = GetDlgItem(static_cast<int>(ids[i]))) {
        CRect rc;
        p->GetWindowRect(&rc);
        ScreenToClient(&rc);
        m_layout.push_back({ids[i], rc});
      }

  ShowPt100State(m_scale.nSensor == pagerules::SENSOR_PT100);
  // With a PT100 the range and gain come from the model's defaults, so the values loaded from the
  // block are replaced as the page opens.
  if (m_scale.nSensor == pagerules::SENSOR_PT100) {
    m_scale.SetSensorDefaults();
    WriteEdits();
  }
  // The tip window has to exist before LayoutForSensor, which adds the hints of range, gain and
  // offset only when it finds one.
  if (CreateTip()) AddRangeTip(IDC_DECIMALS, 0, pageranges::kAnalogDecimalsHigh);
  LayoutForSensor();

  m_editGain.SetMaxWholeDigits(2);
  m_editGain.SetMaxDecimals(2);
  // A minus sign can be typed only if the page's lower gain bound is negative; on a page that
  // starts at 0 it is refused.
  m_editGain.AllowNegative(m_scale.GainLow() < 0);
  m_editGain.ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  for (CIntNumberEdit* p : {&m_editMin, &m_editMax, &m_editOffset}) {
    p->AllowNegative(TRUE);
    p->ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  }
}

// The gain's bounds are fractional and the lower one depends on the page, so its hint is formatted
// here instead of coming from AddRangeTip with whole numbers.
CString CAnalogScalingPage::GetTipText(UINT nID) {
  if (nID == IDC_GAIN)
    return CString::Formatted(AfxLoadUiString(kStringGainRange), m_scale.GainLow(), pagerules::kScaleGainHigh);
  return CBlockPage::GetTipText(nID);
}

// Takes over what is typed without applying any rule. nGain100 is not read; it is left to the
// model.
void CAnalogScalingPage::ReadEdits() {
  m_scale.nMin = TextToInt(GetDlgItemText(IDC_RANGE_MIN));
  m_scale.nMax = TextToInt(GetDlgItemText(IDC_RANGE_MAX));
  m_scale.nOffset = TextToInt(GetDlgItemText(IDC_OFFSET));
  if (m_editGain.m_hWnd) m_scale.dGain = m_editGain.GetDouble();
}

// Numbers are compared, not texts, so an edit showing 007 for the value 7 keeps its text and
// caret. An empty edit is always filled, even for 0. The default nSkip of 0 matches none of these
// controls, so nothing is skipped.
void CAnalogScalingPage::WriteEdits(UINT nSkip) {
  m_bWriting = TRUE;
  const struct {
    UINT nID;
    int nValue;
  } ints[] = {{IDC_RANGE_MIN, m_scale.nMin}, {IDC_RANGE_MAX, m_scale.nMax}, {IDC_OFFSET, m_scale.nOffset},
              {IDC_GAIN100, m_scale.nGain100}};
  for (const auto& e : ints) {
    if (e.nID == nSkip) continue;
    const CString strText = GetDlgItemText(static_cast<int>(e.nID));
    if (strText.IsEmpty() || TextToInt(strText) != e.nValue)
      SetDlgItemText(static_cast<int>(e.nID), CString::Formatted(u"%d", e.nValue));
  }
  // The tolerance keeps tiny differences between doubles from rewriting a gain that already shows
  // the right number.
  if (nSkip != IDC_GAIN && m_editGain.m_hWnd && std::fabs(m_editGain.GetDouble() - m_scale.dGain) > 1e-9)
    m_editGain.SetDouble(m_scale.dGain);
  // The flag is a switch, not a counter: after this call writing is no longer muted, so a caller
  // must not wrap WriteEdits in its own muted section.
  m_bWriting = FALSE;
}

// Replaces a value beyond its bounds by the nearest bound while EN_UPDATE is handled. The model is
// not touched here: the EN_CHANGE that follows the user's keystroke reads the held text.
void CAnalogScalingPage::ClampEdit(UINT nID) {
  CString strText = GetDlgItemText(static_cast<int>(nID));
  CString strHeld;
  if (nID == IDC_GAIN) {
    const double d = m_editGain.GetDouble();
    if (d > pagerules::kScaleGainHigh || d < m_scale.GainLow()) {
      const double dHeld = d > pagerules::kScaleGainHigh ? pagerules::kScaleGainHigh : m_scale.GainLow();
      // The bound is written as a whole number, so both gain bounds have to be whole; 2.5 would
      // appear as 2.
      strHeld = CString::Formatted(u"%d", static_cast<int>(dHeld));
      m_bWriting = TRUE;
      // The hidden field follows along, so that it does not keep the hundredths of a gain that was
      // refused.
      SetDlgItemText(IDC_GAIN100, CString::Formatted(u"%d", pagerules::GainSpinPosition(dHeld)));
      m_bWriting = FALSE;
    }
  } else {
    const int n = TextToInt(strText);
    int nHeld = n;
    if (nID == IDC_OFFSET) nHeld = std::clamp(n, pagerules::kScaleOffsetLow, pagerules::kScaleOffsetHigh);
    else if (nID == IDC_DECIMALS) nHeld = std::min(n, pageranges::kAnalogDecimalsHigh);
    else nHeld = std::clamp(n, pagerules::kScaleRangeLow, pagerules::kScaleRangeHigh);
    if (nHeld != n) strHeld = CString::Formatted(u"%d", nHeld);
  }
  // An empty strHeld means that the value was within its bounds and the text stays as typed.
  if (strHeld.IsEmpty()) return;
  m_bWriting = TRUE;
  SetDlgItemText(static_cast<int>(nID), strHeld);
  // Replacing the text sends the caret to the start; it is put back at the end so that typing goes
  // on there.
  if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID))))
    pEdit->SetSel(strHeld.GetLength(), strHeld.GetLength());
  m_bWriting = FALSE;
}

BOOL CAnalogScalingPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == CBN_SELCHANGE && nID == IDC_SENSOR) {
    OnSelchangeSensor();
    return TRUE;
  }
  // The range test needs the four radio ids to stay consecutive, from IDC_CELSIUS (1087) to
  // IDC_RESOLUTION_X01 (1090).
  if (nCode == BN_CLICKED && nID >= IDC_CELSIUS && nID <= IDC_RESOLUTION_X01) {
    OnUnitOrResolution(nID);
    return TRUE;
  }
  const BOOL bScalingEdit = nID == IDC_RANGE_MIN || nID == IDC_RANGE_MAX || nID == IDC_OFFSET || nID == IDC_GAIN ||
                            nID == IDC_DECIMALS || nID == IDC_GAIN100;
  if (!bScalingEdit || (nCode != EN_UPDATE && nCode != EN_CHANGE)) return CBlockPage::OnCommand(wParam, lParam);
  // Stops the page's own writes from being handled as input. The hidden gain field is ignored as
  // well, because a step of the spin is handled in OnVScroll.
  if (m_bWriting || nID == IDC_GAIN100) return TRUE;
  if (nCode == EN_UPDATE) {
    ClampEdit(nID);
    return TRUE;
  }
  if (nID == IDC_DECIMALS) {
    if (HasFocus(IDC_DECIMALS)) UpdateDecimalsPreview();
    SetModified(TRUE);
    return TRUE;
  }
  if (nID == IDC_GAIN || nID == IDC_OFFSET) {
    const BOOL bGain = nID == IDC_GAIN;
    // A change without the focus was not typed and must not start the rules. The gain also counts
    // while its hidden companion has the focus.
    if (!HasFocus(nID) && !(bGain && HasFocus(IDC_GAIN100))) return TRUE;
    ReadEdits();
    const BOOL bComputed = m_scale.GainOrOffsetTyped(bGain);
    // The edit being typed in is skipped, since rewriting it would disturb half-entered text such
    // as "1.".
    if (bComputed) WriteEdits(nID);
    if (bGain || bComputed) SetModified(TRUE);
    return TRUE;
  }
  if (!HasFocus(nID)) return TRUE;
  ReadEdits();
  // RangeTyped is told which end changed and returns whether the other edits have to be refreshed.
  if (m_scale.RangeTyped(nID == IDC_RANGE_MIN)) {
    WriteEdits(nID);
    SetModified(TRUE);
  }
  return TRUE;
}

void CAnalogScalingPage::OnVScroll(UINT nSBCode, UINT, CScrollBar* pBar) {
  CWnd* pSpin = GetDlgItem(IDC_GAIN_SPIN);
  // The scroll message carries the spin's window handle.
  if (!pSpin || reinterpret_cast<HWND>(pBar) != pSpin->m_hWnd || nSBCode != SB_THUMBPOSITION) {
    Default();
    return;
  }
  // The spin steps the hidden gain x 100; the gain and the range follow as
  // when the gain is typed, so that what OK stores agrees.
  ReadEdits();
  // The position is asked from the spin, because the scroll message carries only 16 bits of it.
  // The edits were read just before, so the step starts from what they show now.
  m_scale.GainSpun(static_cast<CSpinButtonCtrl*>(pSpin)->GetPos32());
  m_bWriting = TRUE;
  // The gain is written here with two decimals, so the WriteEdits below leaves it out and
  // refreshes only the rest.
  SetDlgItemText(IDC_GAIN, CString::Formatted(u"%.2f", m_scale.dGain));
  m_bWriting = FALSE;
  WriteEdits(IDC_GAIN);
  SetModified(TRUE);
  Default();
}

void CAnalogScalingPage::OnSelchangeSensor() {
  auto* pSensor = static_cast<CComboBox*>(GetDlgItem(IDC_SENSOR));
  const int nNew = pSensor ? pSensor->GetCurSel() : -1;
  if (nNew < 0) return;
  // Takes in what is still only in the edits, so that the model changes sensor from the current
  // values.
  ReadEdits();
  // If the model reports no change, choosing the same entry again neither rewrites the edits nor
  // marks the page as modified.
  if (!m_scale.SensorChanged(nNew)) return;
  ShowPt100State(nNew == pagerules::SENSOR_PT100);
  LayoutForSensor();
  WriteEdits();
  SetModified(TRUE);
}

void CAnalogScalingPage::OnUnitOrResolution(UINT nID) {
  // The comparison yields 0 or 1, the same numbers DDX_Radio uses: Fahrenheit is 1, and so is the
  // x0.1 resolution.
  if (nID == IDC_CELSIUS || nID == IDC_FAHRENHEIT) m_scale.nUnit = nID == IDC_FAHRENHEIT;
  else m_scale.nResolution = nID == IDC_RESOLUTION_X01;
  // The defaults depend on unit and resolution, so they are set again after either changes and
  // replace what the edits held.
  m_scale.SetSensorDefaults();
  WriteEdits();
  SetModified(TRUE);
}

// The two groups work in opposite ways: with a PT100 the range, gain and offset controls are
// greyed but stay visible, while unit and resolution are shown only then.
void CAnalogScalingPage::ShowPt100State(BOOL bPt100) {
  EnableIds({IDC_RANGE_MIN_LABEL, IDC_RANGE_MAX_LABEL, IDC_GAIN_LABEL, IDC_OFFSET_LABEL, IDC_RANGE_MIN, IDC_RANGE_MAX,
             IDC_GAIN, IDC_OFFSET, IDC_RANGE_MIN_SPIN, IDC_RANGE_MAX_SPIN, IDC_GAIN_SPIN, IDC_OFFSET_SPIN},
            !bPt100);
  ShowIds({IDC_UNIT_GROUP, IDC_RESOLUTION_GROUP, IDC_CELSIUS, IDC_FAHRENHEIT, IDC_RESOLUTION_X1, IDC_RESOLUTION_X01},
          bPt100);
}

// Without a sensor each parameter control takes the saved place of its partner: IDC_GAIN, at index
// 2, moves to where IDC_RANGE_MIN was. With a sensor it returns to its own saved place. As the
// saved places do not change, repeated calls do not add up.
void CAnalogScalingPage::LayoutForSensor() {
  const BOOL bNone = m_scale.nSensor == pagerules::SENSOR_NONE;
  auto savedRect = [this](UINT nID, CRect* pRect) {
    for (const SavedRect& s : m_layout)
      if (s.nID == nID) {
        *pRect = s.rc;
        return TRUE;
      }
    return FALSE;
  };
  for (int i = 0; i < 7; ++i) {
    if (CWnd* p = GetDlgItem(static_cast<int>(kRangeIds[i]))) p->ShowWindow(bNone ? SW_HIDE : SW_SHOW);
    CRect rc;
    CWnd* pMoved = GetDlgItem(static_cast<int>(kParameterIds[i]));
    if (pMoved && savedRect(bNone ? kRangeIds[i] : kParameterIds[i], &rc))
      pMoved->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
  }
  // The hints lie where their controls are now; a hidden control has none.
  if (!m_tip.GetSafeHwnd()) return;
  for (UINT nID : {IDC_RANGE_MIN, IDC_RANGE_MAX, IDC_GAIN, IDC_OFFSET}) {
    CWnd* p = GetDlgItem(static_cast<int>(nID));
    if (!p) continue;
    // The old hint is removed first, both to drop its former place and to avoid a second hint on
    // the same control.
    m_tip.RemoveTool(p);
    if (bNone && (nID == IDC_RANGE_MIN || nID == IDC_RANGE_MAX)) continue;
    if (nID == IDC_GAIN) AddQueryTip(nID);
    else if (nID == IDC_OFFSET) AddRangeTip(nID, pagerules::kScaleOffsetLow, pagerules::kScaleOffsetHigh);
    else AddRangeTip(nID, pagerules::kScaleRangeLow, pagerules::kScaleRangeHigh);
  }
}

void CAnalogScalingPage::UpdateDecimalsPreview() {
  const CString strText = GetDlgItemText(IDC_DECIMALS);
  SetDlgItemText(IDC_DECIMALS_PREVIEW, strText.IsEmpty() ? CString() : editrules::DecimalsPreview(TextToInt(strText)));
}

void CAnalogScalingPage::SyncRangeAndGain() {
  // Relies on SENSOR_NONE having the highest number: sensors below it have a range that can be
  // made to agree with gain and offset.
  if (m_scale.nSensor >= pagerules::SENSOR_NONE) return;
  m_scale.Sync();
  // The page may have no window; then only the model is brought into step.
  if (m_hWnd) WriteEdits();
}

void CAnalogScalingPage::CopyScalingFromBlock(const CBlockAnalog& a) {
  m_scale.nSensor = std::clamp(a.m_nSensor, 0, pageranges::kSensorHigh);
  // The range edits hold what the page writes into them, as they hold what is typed.
  m_scale.SetMin(a.m_nRangeMin);
  m_scale.SetMax(a.m_nRangeMax);
  // A gain that is infinite or not a number becomes 0, so that the edit and the spin position get
  // a usable value.
  m_scale.dGain = std::isfinite(a.m_dGain) ? a.m_dGain : 0.0;
  // Derived from the gain just set, so that the spin starts where the edit stands.
  m_scale.nGain100 = pagerules::GainSpinPosition(m_scale.dGain);
  m_scale.nOffset = a.m_nOffset;
  m_scale.nUnit = pageranges::ShownScaleChoice(a.m_nUnit);
  m_scale.nResolution = pageranges::ShownScaleChoice(a.m_nResolution);
  // Comes after the fields are set: loading is not typing and must leave no correction waiting for
  // OK.
  m_scale.ClearPending();
  m_nDecimals = std::clamp(a.m_nDecimals, 0, pageranges::kAnalogDecimalsHigh);
}

// Copies the model as it stands; range and gain agree only if SyncRangeAndGain ran before.
void CAnalogScalingPage::CopyScalingToBlock(CBlockAnalog& a) const {
  a.m_nSensor = m_scale.nSensor;
  a.m_nRangeMin = m_scale.nMin;
  a.m_nRangeMax = m_scale.nMax;
  a.m_dGain = m_scale.dGain;
  a.m_nOffset = m_scale.nOffset;
  a.m_nUnit = m_scale.nUnit;
  a.m_nResolution = m_scale.nResolution;
  a.m_nDecimals = m_nDecimals;
}

void CAnalogScalingPage::FillScaling(CAnalogRecord& r) const {
  r.nSensor = m_scale.nSensor;
  r.nMin = m_scale.nMin;
  r.nMax = m_scale.nMax;
  r.dGain = m_scale.dGain;
  r.nOffset = m_scale.nOffset;
  r.nUnit = m_scale.nUnit;
  r.nResolution = m_scale.nResolution;
  r.nDecimals = m_nDecimals;
}

// Does nothing unless a simulation runs and the block number still leads to an analog block. Only
// sensor, range, gain and offset take effect at once; unit, resolution and decimals stay in the
// record.
void CAnalogScalingPage::ApplyScalingLive(CAnalogRecord& r) {
  CFenraView* pView = GetView();
  CFenraDoc* pDoc = GetDoc();
  if (!pView || !pDoc || !pView->IsSimulating()) return;
  auto* a = dynamic_cast<CBlockAnalog*>(pDoc->FindBlockByNumber(m_nBlockId));
  if (!a) return;
  a->m_nSensor = r.nSensor;
  a->m_nRangeMin = r.nMin;
  a->m_nRangeMax = r.nMax;
  a->m_dGain = r.dGain;
  a->m_nOffset = r.nOffset;
  pView->UpdateSourceAnalogRanges(a);
  // Read after the new ranges are passed on, so the record holds the block's present values.
  // ApplyCommon writes them back, and older ones would set the running block back.
  r.nCurValue1 = blockfields::CurValue1(*a);
  r.nCurValue2 = blockfields::CurValue2(*a);
}

void CAnalogScalingPage::CreateRowCombo(CReferenceRow& row) {
  CWnd* pLabel = GetDlgItem(static_cast<int>(row.m_ids.nLabel));
  CWnd* pButton = GetDlgItem(static_cast<int>(row.m_ids.nButton));
  CWnd* pSpin = GetDlgItem(static_cast<int>(row.m_ids.nSpin));
  if (!pLabel || !pButton || !pSpin) return;
  CRect rcLabel, rcButton, rcSpin;
  pLabel->GetWindowRect(&rcLabel);
  pButton->GetWindowRect(&rcButton);
  pSpin->GetWindowRect(&rcSpin);
  ScreenToClient(&rcLabel);
  ScreenToClient(&rcButton);
  ScreenToClient(&rcSpin);
  // With the spin's right edge at 200 and a width of 20, the list ends at 200 + 30 = 230. The
  // height includes the part that drops down, hence the 100 below the label's top.
  row.CreateCombo(this, CRect(rcLabel.left, rcButton.top, rcSpin.right + rcSpin.Width() * 3 / 2, rcLabel.top + 100));
}

void CAnalogScalingPage::TranslateScaling() {
  TranslateIds({IDC_SENSOR_LABEL, IDC_RANGE_GROUP, IDC_RANGE_MIN_LABEL, IDC_RANGE_MAX_LABEL, IDC_PARAMETER_GROUP,
                IDC_GAIN_LABEL, IDC_OFFSET_LABEL, IDC_UNIT_GROUP, IDC_CELSIUS, IDC_FAHRENHEIT, IDC_RESOLUTION_GROUP});
  TranslateControl(this, IDC_DECIMALS_LABEL, kDecimalsKey);
}

void CAnalogScalingPage::FillReferences(CAnalogRecord& r, const CReferenceRow (&rows)[2]) {
  for (int i = 0; i < 2; ++i) {
    r.nRefFlag[i] = rows[i].m_bUseRef;
    r.pRef[i] = rows[i].m_pRefBlock;
  }
}

// The run-time values passed in are set before ApplyScalingLive, which replaces them with the
// block's own during simulation. Retentivity is not filled here and keeps what the record already
// has.
void CAnalogScalingPage::FillRecord(CAnalogRecord& r, int nValue1, int nValue2, BOOL bProtection,
                                    const CReferenceRow (&rows)[2], int nCurValue1, int nCurValue2) {
  FillScaling(r);
  r.nThreshold1 = nValue1;
  r.nThreshold2 = nValue2;
  r.nProtection = bProtection;
  FillReferences(r, rows);
  r.nCurValue1 = nCurValue1;
  r.nCurValue2 = nCurValue2;
  ApplyScalingLive(r);
}

// The block pointer decides whether a row is a reference; the stored flags are not consulted.
void CAnalogScalingPage::CopyReferencesFromBlock(CReferenceRow (&rows)[2], const CBlockObj& b) {
  for (int i = 0; i < 2; ++i) {
    rows[i].m_pRefBlock = b.m_pRefBlock[i];
    rows[i].m_bUseRef = b.m_pRefBlock[i] != nullptr;
  }
}

// The two flags lie in Param8 and Param12, the same places CAnalogRecord::ApplyCommon writes.
void CAnalogScalingPage::CopyReferencesToBlock(const CReferenceRow (&rows)[2], CBlockObj& b) {
  blockfields::Param8(b) = rows[0].m_bUseRef;
  b.m_pRefBlock[0] = rows[0].m_pRefBlock;
  blockfields::Param12(b) = rows[1].m_bUseRef;
  b.m_pRefBlock[1] = rows[1].m_pRefBlock;
}

BOOL CAnalogScalingPage::OnReferenceCommand(CReferenceRow (&rows)[2], UINT nID, int nCode) {
  for (CReferenceRow& row : rows) {
    if (nCode == BN_CLICKED && nID == row.m_ids.nButton) {
      row.Toggle(this, GetDoc());
      AfterReferenceToggle();
    } else if (nCode == CBN_SELCHANGE && nID == row.m_ids.nCombo) {
      // A choice in the list changes the block but not which control is shown, so
      // AfterReferenceToggle is called for the button alone.
      row.TakeSelection(GetDoc());
    } else {
      continue;
    }
    SetModified(TRUE);
    return TRUE;
  }
  return FALSE;
}

// With bounds of 0 and 1000, a typed 1200 becomes 1000 with the caret at the end. The write is not
// muted, but the notification it raises finds a value within the bounds and stops there.
void CAnalogScalingPage::HoldIntEdit(UINT nID, int nLow, int nHigh) {
  const CString strText = GetDlgItemText(static_cast<int>(nID));
  if (strText.IsEmpty() || strText == u"-") return;
  const int n = TextToInt(strText);
  const int nHeld = std::clamp(n, nLow, nHigh);
  if (nHeld == n) return;
  const CString strHeld = CString::Formatted(u"%d", nHeld);
  SetDlgItemText(static_cast<int>(nID), strHeld);
  if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->SetSel(strHeld.GetLength(), strHeld.GetLength());
}

// Writes without conditions, the run-time values included, so the record must have been filled
// completely. The third and fourth references are left to the subclass.
void CAnalogRecord::ApplyCommon(CBlockAnalog& a) const {
  a.m_nSensor = nSensor;
  a.m_nRangeMin = nMin;
  a.m_nRangeMax = nMax;
  a.m_dGain = dGain;
  a.m_nOffset = nOffset;
  a.m_nUnit = nUnit;
  a.m_nResolution = nResolution;
  a.m_nDecimals = nDecimals;
  a.m_nThreshold1 = nThreshold1;
  a.m_nThreshold2 = nThreshold2;
  blockfields::Param3(a) = nProtection;
  blockfields::Param2(a) = nRetentivity;
  blockfields::CurValue1(a) = nCurValue1;
  blockfields::CurValue2(a) = nCurValue2;
  blockfields::Param8(a) = nRefFlag[0];
  a.m_pRefBlock[0] = pRef[0];
  blockfields::Param12(a) = nRefFlag[1];
  a.m_pRefBlock[1] = pRef[1];
}
