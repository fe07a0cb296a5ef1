/*
 * Prints result sheets without a patient's results by passing an empty SheetValues to the ordinary
 * sheet printing. The named procedures each fix one ResultSheet and go through PrintSample, while
 * ShowSample starts from a format's two codes and leaves the choice of sheet to
 * PrintResultSheetOf.
 */
#include "formats/modPrintOut_Sample.h"

#include "formats/resultsheets.h"
#include "platform/ui/messages.h"

namespace formats::modPrintOut_Sample {

// The values are built afresh for each call, so nothing from an earlier printout can appear in a
// sample.
void PrintSample(ResultSheet sheet) { PrintResultSheet(sheet, SheetValues()); }

void PrintSampleAPTT() { PrintSample(ResultSheet::APTT); }
void PrintSampleCrossmatch() { PrintSample(ResultSheet::Crossmatch); }
void PrintSampleFlowCytometry() { PrintSample(ResultSheet::FlowCytometry); }
void PrintSampleHLAScreening() { PrintSample(ResultSheet::HLAScreening); }
void PrintSampleHLASpecific() { PrintSample(ResultSheet::HLASpecific); }
void PrintSampleCultureSensitivity() { PrintSample(ResultSheet::CultureSensitivity); }
void PrintSampleHistopath() { PrintSample(ResultSheet::Histopath); }
void PrintSampleUrinalysis() { PrintSample(ResultSheet::Urinalysis); }
void PrintSampleWidal() { PrintSample(ResultSheet::Widal); }
void PrintSampleStoneAnalysis() { PrintSample(ResultSheet::StoneAnalysis); }
void PrintSampleStoolExam() { PrintSample(ResultSheet::StoolExam); }
void PrintSamplePapsmear() { PrintSample(ResultSheet::Papsmear); }
void PrintSamplePreFormatted() { PrintSample(ResultSheet::PreFormatted); }
void PrintSampleLupus() { PrintSample(ResultSheet::Lupus); }
void PrintSampleWithNormalValues() { PrintSample(ResultSheet::WithNormalValues); }
void PrintSampleFecalysis() { PrintSample(ResultSheet::Fecalysis); }
void PrintSampleWithCutOff() { PrintSample(ResultSheet::WithCutOff); }
void PrintSampleShortFormWithRemark() { PrintSample(ResultSheet::ShortFormWithRemark); }
void PrintSampleWithInterpretation() { PrintSample(ResultSheet::WithInterpretation); }
void PrintSampleSemenAnalysis() { PrintSample(ResultSheet::SemenAnalysis); }

// Does not pass through PrintSample, because a pair of codes may have no sheet; a change made only
// in PrintSample would not reach samples opened here.
void ShowSample(const QString &formType, const QString &valueType)
{
    PrintResultSheetOf(formType, valueType, SheetValues());
}

} // namespace formats::modPrintOut_Sample
