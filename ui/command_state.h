// What a command's update handler decides about it: whether it can run now and
// whether its menu item carries a check mark. The frame asks before every
// command it runs and whenever the menus must show the truth.
#pragma once

class CommandState {
  public:
    explicit CommandState(int id) : m_id(id) {}

    void Enable(bool enabled = true) { m_enabled = enabled; }
    void SetCheck(bool checked = true) { m_checked = checked; }

    int Id() const { return m_id; }
    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }

  private:
    int m_id;
    bool m_enabled = true;
    bool m_checked = false;
};
