#pragma once

#include <juce_events/juce_events.h>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

// The message thread of a plug-in whose host runs none for it: timers and queued
// messages are dispatched here, until an editor opens and the host's own UI thread
// takes over through HostDrivenMessages.
class PluginMessageThread : private juce::Thread
{
public:
    PluginMessageThread() : juce::Thread ("Plug-in messages")    { start(); }
    ~PluginMessageThread() override                              { stop(); }

    void start()
    {
        startThread();
        ready.wait (10000);   // the thread has become the message thread
    }

    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }

private:
    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        ready.signal();

        while (! threadShouldExit())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    juce::WaitableEvent ready;
};

// While it lives, the host's UI thread is the message thread, and dispatches what
// is queued whenever the host calls processPendingMessages (its idle call).
class HostDrivenMessages
{
public:
    HostDrivenMessages()
    {
        thread->stop();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    ~HostDrivenMessages()                          { thread->start(); }

    void processPendingMessages()
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

private:
    juce::SharedResourcePointer<PluginMessageThread> thread;
};
