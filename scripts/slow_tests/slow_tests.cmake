# The tests that take longest, with their seconds as measured on a 15-core
# machine (ctest -j22): ctest starts the costliest first. A parameterised
# case is named as ctest lists it, its value and all.
foreach(entry IN ITEMS
    "Package.DebianPackageHoldsTheApplicationAndPassesItsCheckers=6.3"
    "UndoHistory.TwoThousandWholePageStepsStayWithinTheBytesDroppingTheOldest=6.1"
    "DesktopClipboard.RondelyCopiesMarkedOrAllLinesAsUtf8=5.4"
    "Web.PageRunsBothProgramsAndKeepsTheirFiles=4.8"
    "Owners/DesktopClipboardOwner.KalmothWithNothingToPasteOrASilentOwnerChangesNothing/SilentOwner  # GetParam() = SilentOwner=3.9"
    "Owners/DesktopClipboardOwner.RondelyWithNothingToPasteOrASilentOwnerTypesNothing/SilentOwner  # GetParam() = SilentOwner=3.9"
    "Owners/DesktopClipboardOwner.KalmothWithNothingToPasteOrASilentOwnerChangesNothing/NothingToPaste  # GetParam() = NothingToPaste=3.9"
    "DesktopClipboard.KalmothCopiesTheDrawingAreaOrItsCutPixelForPixel=3.8"
    "EditorPrintoutToPdf.TwoPicturesRunOverThePagesOfLetterAndA4=3.6"
    "CommandKeysTest.CtrlCOrCtrlBreakStopsACommand=3.2"
    "EditHistory.WholeBufferLoadsStayWithin64MegabytesDroppingTheOldest=2.8"
    "PdfOutput.ALineFeedEndingAtThePagesEndStartsNoPage=2.7"
    "DesktopClipboard.KalmothPastesAtThePenAsEgapngMapsItAsOneUndoStep=2.4"
    "EditHistory.TwoThousandLineStepsOnAFullBufferCostWhatTheyChanged=2.3"
    "SdlWindow.TypedKeysArriveAsPcKeyStrings=2.3"
    "PdfOutput.AFullPageDumpStaysWellUnderAMegabyte=2.3")
  # The seconds follow the last "=" (a case's name has one of its own).
  string(FIND "${entry}" "=" at REVERSE)
  string(SUBSTRING "${entry}" 0 ${at} name)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${entry}" ${after} -1 seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()
