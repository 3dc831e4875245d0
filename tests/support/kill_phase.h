/*
 * Shares a phase and a round counter between a process and its killer through a small file mapped
 * by both; each side constructs KillPhaseFile on the same path.
 */
#pragma once

#include <QFile>
#include <QString>
#include <atomic>

// What a process that is about to be killed is doing, in a small file both it and its killer map.
enum class KillPhase : int { Starting, Editing, Saving, Loading };

class KillPhaseFile {
public:
    explicit KillPhaseFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadWrite))
            return;
        // A new or short file is first filled with zeros so the mapping covers both counters; any
        // failure leaves shared_ null and valid() false, and then no other method may be called.
        if (file_.size() < qint64(sizeof(Shared)) &&
            (file_.write(QByteArray(sizeof(Shared), '\0')) != qint64(sizeof(Shared)) || !file_.flush()))
            return;
        shared_ = reinterpret_cast<Shared*>(file_.map(0, sizeof(Shared)));
    }
    bool valid() const { return shared_ != nullptr; }

    void set(KillPhase phase) { shared_->phase.store(int(phase)); }
    KillPhase phase() const { return KillPhase(shared_->phase.load()); }
    void countRound() { shared_->rounds.fetch_add(1); }
    int rounds() const { return shared_->rounds.load(); }
    void reset() {
        shared_->phase.store(int(KillPhase::Starting));
        shared_->rounds.store(0);
    }

private:
    struct Shared {
        std::atomic<int> phase;
        std::atomic<int> rounds;
    };
    // Atomics in memory mapped by two processes only work when lock-free.
    static_assert(std::atomic<int>::is_always_lock_free);
    QFile file_;
    Shared* shared_ = nullptr;
};
