/*
 * Holds the fixed user-visible strings of the windows, message boxes, tray and notifications as
 * inline QString constants. Being inline variables, each has one definition shared by every
 * translation unit that includes this header. QStringLiteral builds each string from UTF-16 data
 * at compile time, so these Chinese texts need no code page conversion at run time, unlike the
 * program's other texts. CreditLine is the only text assembled at run time: it appends the given
 * account number to a fixed prefix.
 */
#pragma once

#include <QString>
#include <string>

// The program's own texts, exactly as the user sees them.
namespace zorvane::texts {

inline const QString kMainTitle = QStringLiteral("Zorvane（可语音提醒）");
// The full-width colon is part of the message box title as shown.
inline const QString kMessageTitle = QStringLiteral("信息：");
inline const QString kStartupNotice =
    QStringLiteral("由于采集网络问题，有时候打开缓慢，请耐心等待即可！");
inline const QString kNoMorePages = QStringLiteral("没有再多了");
inline const QString kFirstPage = QStringLiteral("已经是最新页面了");
inline const QString kAlertOn = QStringLiteral("开启成功");
inline const QString kAlertOff = QStringLiteral("关闭成功");
inline const QString kOutOfDate = QStringLiteral("不是最新版，请到网站搜索【Zorvane】更新最新版");
inline const QString kUpToDate = QStringLiteral("是最新版本");
inline const QString kTrayTooltip = QStringLiteral("提示信息");
inline const QString kNotificationSummary = QStringLiteral("最新线报");

inline const QString kPreviousPage = QStringLiteral("上一页");
inline const QString kNextPage = QStringLiteral("下一页");
inline const QString kPageFrame = QStringLiteral("第    页");
inline const QString kAlertSwitch = QStringLiteral("最新线报语音提醒");
inline const QString kClockInitial = QStringLiteral("标签");
inline const QString kColumnId = QStringLiteral("链接ID");
inline const QString kColumnTime = QStringLiteral("更新时间");
inline const QString kColumnText = QStringLiteral("线报内容");

inline const QString kVersion = QStringLiteral("版本:1.2");
// The credit line of the status bar, naming the maker's messenger account.
inline QString CreditLine(const std::string& contactUin) {
    return QStringLiteral("Zorvane 工作室  联系账号:") + QString::fromStdString(contactUin);
}

inline const QString kMenu = QStringLiteral("菜单");
inline const QString kMenuCheckUpdate = QStringLiteral("检测更新");
inline const QString kMenuWebsite = QStringLiteral("官方网站");
inline const QString kMenuContact = QStringLiteral("联系我们");

}  // namespace zorvane::texts
