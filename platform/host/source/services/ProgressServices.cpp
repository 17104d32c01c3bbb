// The host's progress bar service and its progress dialogs (a fresh one per
// query). `ydhost run` prints them with "progress".
#include <atomic>

#include "IProgressServices.h"
#include "ydhost/Document.h"
#include "ydhost/Progress.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "text/HostText.h"

namespace ydhost {

// Records what modules report through the progress bar and progress dialogs, instead of drawing
// anything. Both services write into the one ProgressState that this accessor finds under its key
// in the host: the bar has a single record that each run overwrites, while every dialog query
// appends a record of its own. The installer registers the bar as a long-lived service and the
// dialog as a factory, and the session command later prints the state from the same accessor.
ProgressState& Progress(Host& host) { return PartStateOf<ProgressState>(host, "services.progress"); }

namespace {

class InfoBarService : public HostCounted<IInfoBarService> {
 public:
  explicit InfoBarService(Host& host) : fHost(host) {}
  void SetStatus(const TXString& text, int16_t mode) override {
    InfoBarRecord& bar = Progress(fHost).bar;
    bar.text = Text(text);
    bar.statusModes.push_back(mode);
  }
  void SetProgress(uint16_t position) override {
    InfoBarRecord& bar = Progress(fHost).bar;
    bar.position = position;
    bar.updates.push_back(position);
  }
  void Step(uint16_t increment, const TXString& text) override {
    InfoBarRecord& bar = Progress(fHost).bar;
    // The sum is cut back to 16 bits, so it wraps: 65530 plus 10 gives 4. The log below takes the
    // resulting position, not the increment, and so reads like that of Update.
    bar.position = uint16_t(bar.position + increment);
    bar.text = Text(text);
    bar.updates.push_back(bar.position);
  }
  void Reserved8() override { fHost.Unimplemented("IInfoBarService slot 8"); }
  void Begin(const TXString& text, uint16_t total) override {
    InfoBarRecord& bar = Progress(fHost).bar;
    bar.shown = true;
    bar.text = Text(text);
    // The position is left alone: after a run that stopped at 50, a new one with total 10 reads
    // 50/10 until the next position arrives.
    bar.total = total;
    ++bar.begins;
  }
  void Update(uint16_t position, const TXString& text) override {
    InfoBarRecord& bar = Progress(fHost).bar;
    bar.position = position;
    bar.text = Text(text);
    bar.updates.push_back(position);
  }
  void End() override {
    InfoBarRecord& bar = Progress(fHost).bar;
    // Hides the bar even when it was kept open. Text, position and total stay for the progress
    // command to print.
    bar.shown = false;
    bar.keptOpen = false;
    ++bar.ends;
  }
  // Keeping the bar open shows it until the next End.
  void KeepOpen(bool keep) override {
    InfoBarRecord& bar = Progress(fHost).bar;
    bar.keptOpen = keep;
    // Passing false only drops the mark; the bar stays as it is until End.
    if (keep) bar.shown = true;
    bar.keepOpens.push_back(keep);
  }

 private:
  Host& fHost;
};

// One counter for the process, shared by the dialogs of all hosts.
std::atomic<int64_t>& LiveProgressDialogs() {
  static std::atomic<int64_t> live{0};
  return live;
}

class ProgressDialog : public HostFresh<IProgressDialog, LiveProgressDialogs> {
 public:
  ProgressDialog(Host& host, std::shared_ptr<ProgressDialogRecord> record) : fHost(host), fRecord(std::move(record)) {}
  void SetTitle(const TXString& title) override { fRecord->title = Text(title); }
  void SetStyle(int32_t style) override {
    fRecord->style = style;
    fRecord->styleSet = true;
  }
  void End() override { fRecord->ended = true; }
  void SetCanCancel(bool canCancel) override { fRecord->canCancel = canCancel; }
  void SetBarMaximum(int32_t maximum) override { fRecord->maximum = maximum; }
  void SetTextLine1(const TXString& text) override { Line(0, text); }
  void SetTextLine2(const TXString& text) override { Line(1, text); }
  void SetTextLine3(const TXString& text) override { Line(2, text); }
  // The flag belongs to the host, so all its dialogs get the same answer, whatever SetCanCancel
  // stored.
  void IsCancelled(bool& cancelled) override { cancelled = Progress(fHost).cancelled; }
  void Update() override { ++fRecord->updates; }
  void Advance(uint16_t delta) override {
    fRecord->position += delta;
    fRecord->advances.push_back(delta);
  }
  void SetPosition(uint16_t position) override {
    fRecord->position = position;
    fRecord->positions.push_back(position);
  }

 private:
  void Line(int n, const TXString& text) {
    fRecord->lines[n] = Text(text);
    // The line's latest text is replaced above, while this history keeps each one with its number:
    // n = 0 with "Walls" adds "1:Walls". n must stay within 0 to 2.
    fRecord->shownLines.push_back(std::u16string(1, char16_t(u'1' + n)) + u":" + Text(text));
  }
  Host& fHost;
  std::shared_ptr<ProgressDialogRecord> fRecord;
};

// Owns the bar service, since the host is handed only a raw pointer to it.
struct Holder {
  std::unique_ptr<InfoBarService> bar;
};

void InstallProgressServices(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.progress.bar");
  holder.bar = std::make_unique<InfoBarService>(host);
  host.AddService(IID_IInfoBarService, holder.bar.get());
  host.AddFactory(IID_IProgressDialog, [&host]() -> IYDUnknown* {
    auto record = std::make_shared<ProgressDialogRecord>();
    // The state shares ownership of the record, so it can still be printed once the dialog is
    // gone.
    Progress(host).dialogs.push_back(record);
    return new ProgressDialog(host, record);
  });
}

HostPart partProgressServices("progress services", &InstallProgressServices);

// progress: the progress bar and every progress dialog.
int CmdProgress(Session& s, const std::vector<std::string>&) {
  const ProgressState& p = Progress(s.host);
  s.out << "progress bar: " << (p.bar.shown ? "shown" : "hidden") << " " << p.bar.position << "/" << p.bar.total
        << " " << ToUtf8(p.bar.text) << "\n";
  for (size_t i = 0; i < p.dialogs.size(); ++i) {
    const ProgressDialogRecord& d = *p.dialogs[i];
    s.out << "progress dialog " << i + 1 << ": " << ToUtf8(d.title) << " " << d.position << "/" << d.maximum
          << (d.ended ? " ended" : "") << "\n";
    // Empty lines are skipped but numbers are kept: with only the first and third set, 1 and 3 are
    // printed.
    for (int n = 0; n < 3; ++n)
      if (!d.lines[n].empty()) s.out << "  line " << n + 1 << ": " << ToUtf8(d.lines[n]) << "\n";
  }
  return 0;
}

SessionCommand progressCmd("progress", "progress", &CmdProgress);

}  // namespace
}  // namespace ydhost
