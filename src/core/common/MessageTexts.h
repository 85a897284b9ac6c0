// The tool's own messages, beyond the main and projector tables: port and network
// errors, link time-outs, file errors and the settings warning. Same entry layout as
// the other tables (one string per language); a message may hold placeholders %1..%9
// that Tx fills with its arguments, so that the core builds each message in the
// current language at the moment the error happens.
//
//   return makeError(Tx(msgSerialPortBusy, {path}));
//
// A new message: add its enumerator in the group it belongs to, and its row at the same
// place in MessageTexts.cpp (Hungarian, English, German, Dutch; French shows English,
// except where a row gives the French text too).
#pragma once

#include "core/common/TextEntry.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ctl {

enum MessageText : std::uint16_t {
    // Port names and local serial devices
    msgUnknownPortName,         // %1 the name given
    msgUnknownPortNameWindows,  // %1 the name given (Windows: COMn names only)
    msgPortAddress,             // %1 port name, %2 why its address is wrong
    msgSerialPortMissing,       // %1 device path, %2 portListAdvice()
    msgSerialPortMissingWindows, // %1 COM port name (Windows advice), %2 portListAdvice()
    msgSerialPortNoPermission,  // %1 device path
    msgSerialPortBusy,          // %1 device path
    msgSerialPortCannotOpen,    // %1 device path, %2 system reason
    msgNotASerialPort,          // %1 device path
    msgNoReaderPipe,            // %1 device path
    msgCannotReadLineSettings,  // %1 device path, %2 system reason
    msgBaudNotSupported,        // %1 rate
    msgBaudNotValid,            // %1 rate
    msgCannotSetUpLine,         // %1 device path, %2 system reason
    msgNoMarkSpaceParity,       // %1 device path
    msgNoMarkSpaceParityWindows, // %1 COM port name
    msgSerialDeviceStopped,     // %1 device path
    msgSerialDeviceCannotWrite, // %1 device path
    msgSerialDeviceGone,        // %1 device path
    msgLineLost,                // %1 port name, %2 what happened (one of the lower-case messages)
    msgSimulatedLineDropped,    // the simulator's fault "drop-at"
    msgPortAdviceCommandLine,   // where the ports are listed, for a command-line user
    msgPortAdviceWindow,        // where the port is chosen, for a user of the program's windows

    // Network serial servers (RFC 2217)
    msgCannotFindHost,      // %1 host, %2 resolver reason
    msgNotHostPort,         // %1 the text given
    msgNotTcpPort,          // %1 port text, %2 whole address
    msgCannotConnect,       // %1 address, %2 system reason
    msgCannotListen,        // %1 address, %2 system reason
    msgCheckSerialServer,   // %1 the connect error
    msgClosedDuringSetUp,   // %1 server
    msgClosedDuringSetUpSaying, // %1 server, %2 what the server sent before closing ("port in use")
    msgNoComPortOption,     // %1 server
    msgNoSetUpAnswer,       // %1 server, %2 milliseconds
    msgNoParityAck,         // %1 server
    msgConnectionLost,      // %1 server
    msgServerClosed,        // %1 server
    msgConnectionFailed,    // %1 server, %2 system reason
    msgNoFileDescriptors,   // %1 server
    msgHoldsBackBytes,      // %1 server, %2 bytes
    msgBytesNotSent,        // %1 bytes written that never left (a transfer that cannot be ready)
    msgDoesNotRead,         // %1 server
    msgConnectionCancelled, // %1 address
    msgConnectingTo,        // %1 port name (the contact dialog while a network line sets up)

    // The link to the controller
    msgNoPortSelected,
    msgThePort,                // stands for the port name when there is none
    msgIdentStopped,           // %1 port name
    msgDisconnectNotConfirmed, // %1 port name
    msgReadNoHandshake,        // %1 port name, %2 time ("10 s")
    msgReadNoAnswer,           // %1 port name, %2 byte, %3 address
    msgReadDidNotFinish,
    msgNoRestartIntoLoader,
    msgControllerStoppedAnswering,

    // Verify after a copy
    msgVerifyTick,               // the summary page's tick
    msgVerifyDifference,         // %1 where ("address 0x040712"), %2 byte written, %3 byte read back
    msgVerifyCancelled,

    // Files
    msgFileAtOffset,             // %1 file, %2 offset, %3 what is wrong
    msgCannotReadTheFile,        // %1 file, %2 reason (settings file)
    msgCannotWriteTheFile,       // %1 file, %2 reason (settings file)
    msgSettingsFileTooLong,      // %1 size limit in MiB
    msgSettingsFileBinary,       // %1 the byte ("0x00"), %2 its offset

    // The file reader and writer (core/files): the messages, then the reasons they give
    msgCannotOpenFile,           // %1 file, %2 reason
    msgCannotReadFile,           // %1 file, %2 reason
    msgCannotSaveFile,           // %1 file, %2 reason
    msgIsAFolder,
    msgIsAFifo,
    msgIsACharacterDevice,
    msgIsABlockDevice,
    msgIsASocket,
    msgIsNotARegularFile,
    msgSameFileAsInput,          // %1 the input file
    msgFifoWithoutReader,
    msgFileIsReadOnly,           // %1 system reason
    msgCannotCreateTemporary,    // %1 folder, %2 system reason
    msgEarlierFileUnchanged,     // %1 why the save failed
    msgFileAlreadyClosed,
    msgFileExistsKept,
    msgTargetAppeared,
    msgDataKeptIn,               // %1 why the save failed, %2 the file that holds the data
    msgWindowsReservedName,      // %1 the device name ("CON")
    msgWindowsForbiddenCharacter, // %1 the character, quoted, or its code ("U+0001")
    msgWindowsNameEnd,

    // Data files (.bin) and profile layouts
    msgFileTooShort,             // %1 size, %2 what needs more (one of msgPart...), %3 bytes needed
    msgPartCommentCount,
    msgPartCommentLine,          // %1 line, %2 lines
    msgPartHeaderFields,
    msgPartHeader,
    msgPartKindAndType,
    msgPartVersion,
    msgPartDate,
    msgCommentLinePastHeader,    // %1 the line (msgPartCommentLine), %2 its length
    msgUnknownDataKind,          // %1 kind
    msgNoMemoryLayout,           // %1 device type
    msgItemOutside,              // %1 item, %2 count, %3 kind, %4 family
    msgKindNotOfFamily,          // %1 kind, %2 family, %3 device type
    msgLayoutEndsNeedsField,     // %1 layout, %2 offset
    msgLayoutEndsNeedsBytes,     // %1 layout, %2 size

    // Files the copy into a controller refuses (the reason follows msgFileRefused)
    msgFileRefused,              // %1 file name, %2 the reason (one of the messages below)
    msgNameNotBin,
    msgNameMixedCaseBin,         // %1 the name's ending ("Bin"), %2 the name it may take ("S3.bin")
    msgFileTooLarge,             // %1 the largest size in MiB
    msgNoSignature,
    msgShorterThanHeader,
    msgQz1KeepsFirmware,
    msgTypeDoesNotSuit,          // %1 the file's device type, %2 its kind, %3 the connected device type
    msgNoCopyWindow,             // %1 device type
    msgNoFirmwarePath,           // %1 the copy window, %2 kind
    msgNoPayloadLayout,          // %1 device type, %2 kind
    msgWrongFileSize,            // %1 size, %2 kind, %3 the size a file of the kind has, %4 its payload
    msgNoStepsForKind,           // %1 the copy window, %2 kind (also a copy's own error)
    msgImageShorterThanHeader,   // %1 size
    msgSectionLengthPastEnd,     // %1 length, %2 bytes after the header
    msgSectionLengthsPastEnd,    // %1 section 2, %2 section 1, %3 bytes after the header
    msgSection3TooLarge,         // %1 length, %2 room, %3 the addresses
    msgUnitSectionPastEnd,       // %1 section, %2 offset of its length
    msgClassicNeedsType0,        // %1 the file's device type
    msgProfileTooShort,          // %1 size, %2 offset the fields reach
    msgProfileChannelCount,      // %1 channels stated, %2 channels possible
    msgProfilePresetsPastEnd,    // %1 channel, %2 offset

    // The copy into a controller as its windows show it
    msgFirstUnitKept,            // the tooltip of the unit list's first entry
    msgNoVerifyFirmware,         // why a copy is not read back (after "Nothing to verify: ")
    msgNoVerifyUnitLibrary,
    msgNoVerifySort,
    msgNoVerifyTooltip,          // %1 one of the three above
    msgVerifyPassed,
    msgNoCancelUnitLibrary,      // why the transfer window offers no Cancel
    msgNoCancelFirmware,
    msgCopyStopped,              // %1 what was being written ("One Shape, 3 - Star")
    msgCopyStoppedBeforeWriting,
    msgCopyStoppedAnswering,     // %1 what was being written
    msgMakeContactAndCopyAgain,  // the hint after either

    // Settings
    msgGoesOnWithShownSettings,

    // The line log (Setup / "Line log", the copy wizards' outcome pages)
    msgLineLogMenuItem,          // the Setup menu's item, "Line log..."
    msgLineLogCaption,           // the dialog's caption
    msgLineLogExplanation,
    msgLineLogOff,
    msgLineLogOnFailure,
    msgLineLogAlways,
    msgLineLogFolder,            // "Folder:"
    msgLineLogBrowse,            // "Browse..."
    msgSaveLineLog,              // "Save line log..."
    msgLineLogSavedIn,           // %1 the file
    msgLineLogFileFilter,        // the file dialog's filter, "Line logs (*.jsonl)"

    // A lost line during a transfer: retry within the run, resume across runs
    msgLineLostContactingAgain,  // %1 the attempt, %2 the attempts allowed
    msgFieldLayoutMarker,        // the identity fields a same-controller check names
    msgFieldDeviceType,
    msgFieldSerialNumber,
    msgFieldManufacturer,
    msgFieldSoftwareVersion,
    msgFieldProductionDate,
    msgFieldReleaseDate,
    msgFieldLoaderCode,
    msgFieldBootVersion,
    msgFieldSoftwareState,
    msgAnotherController,        // %1 the field, %2 its value found, %3 the value expected
    msgControllerFirmwareNotUsable, // %1 the software state found
    msgNoAnswerAgain,            // %1 the time each try polled ("10 s"), %2 the tries
    msgPartialKept,              // %1 bytes kept, %2 bytes of the whole read (command line)
    msgPartialKeptWindow,        // %1 bytes kept, %2 bytes of the whole read, %3 the kept file
    msgCopyKept,                 // %1 bytes copied, %2 bytes of the whole copy (command line)
    msgDataChanged,              // %1 where the kept part differs
    msgCopyMemoryChanged,        // %1 where the controller's memory differs
    msgResumeRefused,            // %1 why (one of the sentences below)
    msgNothingToResume,          // %1 the journal looked for
    msgJournalUnreadable,        // %1 the journal, %2 why
    msgPartialChanged,           // %1 the kept part, %2 what does not match
    msgJournalOtherRequest,      // %1 what the kept part holds, %2 what was asked for
    msgJournalOtherComment,      // %1 the comment lines of the kept part
    msgNoCopyToResume,
    msgCopyOtherOptions,         // %1 where the interrupted copy went
    msgCopyWasVerified,          // the interrupted copy had --verify, the resumed one not
    msgCopyWasNotVerified,       // the other way round
    msgFirmwareLostAt,           // %1 the phase, %2 the byte reached, %3 the phase's bytes
    msgFirmwareFoundOld,         // %1 the software version found
    msgFirmwareFoundLoader,
    msgFirmwareNoAnswer,
    msgResumeButton,             // the save wizard's "Resume"
    msgResumeOffer,              // %1 bytes kept, %2 bytes of the whole read
    msgLineWasAway,              // %1 port name, %2 how long CTS stayed low ("3.1 s")

    kMessageTextCount
};

const TextEntry& textEntry(MessageText id);

// The message in the current language (English where its string is empty), with %1..%9
// replaced by `args` in order.
std::string Tx(MessageText id, std::initializer_list<std::string_view> args = {});
std::string Tx(MessageText id, Language lang, std::initializer_list<std::string_view> args = {});

// Who reads the messages: the advice where to find the ports names the command-line
// tool's `ports` command or the program's Setup › Contact dialog. The command line
// until the windows' program sets it.
enum class MessageReader : std::uint8_t { CommandLine, Window };
void setMessageReader(MessageReader reader);
MessageReader messageReader();
// The sentence that follows a missing port's message, for the current reader.
std::string portListAdvice();

// `pattern` with each %1..%9 replaced by the argument of that number, in one pass: an
// argument's own "%1" stays as it is. A number without an argument stays as written.
std::string fillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace ctl
