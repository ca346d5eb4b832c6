#pragma once
// What one JACK cycle does with the MIDI events waiting for it: which are
// written, at which frame, which are dropped, which wait for a later cycle,
// and which notes it ends itself because their note-offs are held up
// (note_ends.h). A pure function of the cycle's times, so that it is the
// same on every server: moments are signed microseconds from the cycle's
// start, never a server's mapping of a moment to a frame, which not every
// server gives rightly for a moment before the cycle or after a stall.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/midi/mapper/note_ends.h"

namespace platform {

// One message, stamped with the moment it is due on JACK's clock.
// Unheard: sent while the port had no link that we knew of. It is queued
// all the same, since a link the server made may not have been told to us
// yet; but one that waited long (PipeWire's graph resting while nothing is
// linked) was heard by no one, and is not played stale to the next link.
struct MidiEvent {
  std::uint64_t dueMicros;
  std::uint8_t count;
  std::uint8_t bytes[3];
  bool unheard = false;
};

// As jack_get_cycle_times gives them, with jack_get_time() of the call.
struct CycleTimes {
  std::uint32_t frames;       // of this cycle
  std::uint32_t startFrame;   // current_frames
  std::uint64_t startMicros;  // current_usecs
  std::uint64_t nextMicros;   // next_usecs
  std::uint64_t nowMicros;
  std::uint32_t sampleRate;
};

struct CycleLimits {
  // A note-on this late is better lost (a stalled server's); its note-off still goes.
  std::uint64_t staleMicros = 1000000;
  // An unheard event this late is lost, whatever it is, but for the
  // note-off of a note the port sounds.
  std::uint64_t unheardStaleMicros = 1000000;
  // A cycle looks right when it lasts its frames' time within an eighth,
  // does not start after the call, and started at most stalledCallMicros
  // before it. One that does not doubts the server's clock (ServerClock)
  // until, for settleMicros, every cycle has looked right and started at
  // most lateCallMicros before its call: after a stall a server's filtered
  // clock can swing for seconds. A cycle of the wrong length called within
  // lateCallMicros of its start is timed by the call alone and doubts
  // nothing, as a server's filter starting again after one late cycle
  // makes such a cycle.
  std::uint64_t settleMicros = 1000000;
  std::uint64_t stalledCallMicros = 100000;
  std::uint64_t lateCallMicros = 5000;
  std::uint64_t earlyCallMicros = 500;
  // Of the note-ons held back (due before their cycle), only the latest
  // may sound; the rest are dropped, their note-offs kept. After a stall
  // (a cycle that starts more than stallMicros after the one before
  // ended), and until a note-on sounds again, a note-on sounds only where
  // it keeps the tune's beat: spacingMicros (its note's length less 5 ms)
  // or more of the server's frames after the one before, since a server's
  // frames run on across a stall as if there had been none, and so does
  // the sound of a synthesizer behind it; and if held back, by no more
  // than its note's noteMicros leave over that, so that the note after it
  // keeps the spacing too.
  std::uint64_t stallMicros = 100000;
  std::uint64_t noteMicros = 165000;
  std::uint64_t spacingMicros = 160000;
};

// The limits of notes of noteMicros each.
CycleLimits cycleLimitsFor(std::uint64_t noteMicros);

// Whether the server's cycle times are believed: the process thread's,
// from one cycle to the next. A believed clock's cycles are timed by their
// own start and length; a doubted one's by the call, until its cycles have
// settled (CycleLimits tells when a cycle looks right, and for how long).
struct ServerClock {
  enum class State : std::uint8_t {
    Believed,
    Doubted,   // a cycle looked wrong, and none has looked right since
    Settling,  // doubted still, but every cycle since settlingSince looked right
  };
  State state = State::Believed;
  std::uint64_t settlingSince = 0;  // microseconds on JACK's clock

  bool believed() const { return state == State::Believed; }
  bool doubted() const { return state != State::Believed; }
  bool settling() const { return state == State::Settling; }
};

// Where the cycle starts and how long it lasts, in microseconds on JACK's clock.
struct CycleSpan {
  std::int64_t start;
  std::int64_t length;
};
CycleSpan cycleSpan(const CycleTimes& times, const CycleLimits& limits, ServerClock& clock);

// The cycle the last call served, as the thin code keeps it.
struct ServedCycle {
  bool any = false;
  std::uint32_t frame = 0;
};

// What the cycles written so far leave for the next ones: the process
// thread's, from one cycle to the next.
struct CycleMemory {
  NoteEnds sounding;  // the notes written, each with the moment it must end by
  bool any = false;             // a cycle was planned
  std::int64_t end = 0;         // where the last one ended
  bool afterStall = false;      // since a stall, until a note-on is written
  bool struckAny = false;       // a note-on was written
  std::uint32_t struckFrame = 0;  // the frame of the last
};

// Write and Drop take the next event in order; End writes a note-off of
// the program's own form (0x8n, velocity 0) for a note whose note-off is
// held up; AllOff writes All Notes Off on the channel of the notes (Bn 7B 00).
enum class CycleAction : std::uint8_t { Write, Drop, End, AllOff };

struct CycleStep {
  CycleAction action;
  std::uint32_t offset;  // for Write and End: the frame within the cycle
  NoteKey note;          // for End
};

struct CyclePlan {
  // A second call for a cycle already served: the port is left as the
  // first call wrote it, and nothing is taken.
  bool repeat = false;
  // All Notes Off was asked for and is the first step.
  bool allOff = false;
  std::size_t steps = 0;
  // The events decided, from the oldest; the rest wait for a later cycle.
  std::size_t taken = 0;
  // What the steps leave for the next cycle.
  CycleMemory memory;
};

// Decides the oldest events in order and the notes to end among them, at
// most steps.size() steps, in the cycle of span; no event passes another,
// each end comes at its moment among them, and offsets never run
// backwards. A plan made again with fewer steps (a port that took only
// some) decides the same ones up to there.
//
// allOff: a new link came, which may hold a note another link's end cut
// off (JACK sends nothing after an unlink). All Notes Off goes first in
// the first cycle where no note of ours sounds: never in the middle of a
// note the new link has heard struck.
CyclePlan planCycle(const CycleTimes& times, CycleSpan span, const CycleLimits& limits, ServedCycle served,
                    const CycleMemory& memory, std::span<const MidiEvent> events, std::span<CycleStep> steps,
                    bool allOff = false);

}  // namespace platform
