// The page's own words in the player's language: Japanese where the
// browser's first language is Japanese, as the program's menus are, else
// English. The page's lang follows.

const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
export const japanese = /^ja\b/i.test(languages[0]);

const ENGLISH = {
  soundHintKeys: 'Tap or press a key to start the sound',
  soundHintTap: 'Tap to start the sound',
  turnHint: 'Turn the phone on its side for a larger picture',
  fullscreen: 'Fullscreen (F11)',
  saveMatch: 'Save the last match',
  saveMatchTitle: 'Save the last match: dropped on the page, the file plays it again',
  shareMatch: 'Share this match',
  ended: 'Velmora has ended.',
  playAgain: 'Play again',
  tryAgain: 'Try again',
  close: 'Close',
  noWebAssembly: 'This browser cannot run WebAssembly, which Velmora needs.',
  noFile: (name, status) => `The site has no file ${name} (${status}), and Velmora cannot start without it.`,
  notFetched: (name, why) => `Velmora could not fetch ${name} (${why}). Check the connection and try again.`,
  notStarted: (why) => `Velmora could not be started (${why}).`,
  noData: 'Velmora could not read its own data (velmora.res).',
  stopped: (why) => `Velmora stopped with an error (${why}).`,
  badList: (why) => `The site's list of files (files.json) could not be read (${why}): the rounds' pictures, the sound and the help may be missing.`,
  optionalMissing: (names) => `Not loaded from the site: ${names}.`,
  noStorage: 'This browser keeps no data for this site: the last match lasts only while the page is open.',
  storageFull: 'The last match could not be kept: the browser has no more room for this site. The match kept before stays.',
  notKept: (why) => `The last match could not be kept (${why}). The match kept before stays.`,
  badReplayAddress: (value) => `The address names no replay file: "${value}" is not a file name.`,
  foreignReplay: (value) => `The replay "${value}" is not a file of this site's folder, and is not played.`,
  notAReplay: (name) => `${name} is not a Velmora replay, and is not opened.`,
  unreadable: (name, why) => `${name} could not be read (${why}).`,
  askReplay: (name) => `Play the replay ${name}? The game running now ends.`,
  playReplay: 'Play the replay',
  goOn: 'Go on playing',
  shareCopied: 'The address of the last match is copied:',
  shareCopy: 'Copy the address of the last match:',
  shareText: 'A match of Velmora',
};

const JAPANESE = {
  soundHintKeys: 'タップするかキーを押すと音が出ます',
  soundHintTap: 'タップすると音が出ます',
  turnHint: '端末を横向きにすると画面が大きくなります',
  fullscreen: '全画面表示 (F11)',
  saveMatch: '最後の試合を保存',
  saveMatchTitle: '最後の試合を保存: ファイルをこのページにドロップすると、もう一度再生します',
  shareMatch: 'この試合を共有',
  ended: 'Velmora を終了しました。',
  playAgain: 'もう一度遊ぶ',
  tryAgain: 'もう一度試す',
  close: '閉じる',
  noWebAssembly: 'このブラウザーは Velmora に必要な WebAssembly を実行できません。',
  noFile: (name, status) => `サイトに ${name} がありません (${status})。これがないと Velmora を始められません。`,
  notFetched: (name, why) => `${name} を取得できませんでした (${why})。接続を確かめて、もう一度試してください。`,
  notStarted: (why) => `Velmora を始められませんでした (${why})。`,
  noData: 'Velmora のデータ (velmora.res) を読めませんでした。',
  stopped: (why) => `Velmora はエラーで止まりました (${why})。`,
  badList: (why) => `サイトのファイル一覧 (files.json) を読めませんでした (${why})。ラウンドの絵、音、ヘルプがないかもしれません。`,
  optionalMissing: (names) => `サイトから読めなかったファイル: ${names}`,
  noStorage: 'このブラウザーはこのサイトのデータを保存しません。最後の試合はページを開いている間だけ残ります。',
  storageFull: 'ブラウザーにこのサイトの保存場所が残っていないため、最後の試合を保存できませんでした。前に保存した試合はそのまま残っています。',
  notKept: (why) => `最後の試合を保存できませんでした (${why})。前に保存した試合はそのまま残っています。`,
  badReplayAddress: (value) => `アドレスのリプレイ「${value}」はファイル名ではありません。`,
  foreignReplay: (value) => `リプレイ「${value}」はこのサイトのフォルダーのファイルではないので、再生しません。`,
  notAReplay: (name) => `${name} は Velmora のリプレイではないので、開きません。`,
  unreadable: (name, why) => `${name} を読めませんでした (${why})。`,
  askReplay: (name) => `リプレイ ${name} を再生しますか? いま遊んでいるゲームは終わります。`,
  playReplay: 'リプレイを再生',
  goOn: 'このまま続ける',
  shareCopied: '最後の試合のアドレスをコピーしました:',
  shareCopy: '最後の試合のアドレスをコピーしてください:',
  shareText: 'Velmora の試合',
};

export const words = japanese ? JAPANESE : ENGLISH;
document.documentElement.lang = japanese ? 'ja' : 'en';
document.title = 'Velmora';
