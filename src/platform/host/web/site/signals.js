// What the page shows of its state, also read by the browser tests.
// Settled once the program's first picture is on the canvas.
let firstPictureShown;
export const firstPicture = new Promise((resolve) => (firstPictureShown = resolve));
export const pictureShown = () => firstPictureShown();

export const velmora = (window.velmora = {
  state: 'loading',
  frames: 0, // pictures presented by the program running
  starts: 0, // programs started in the page: the first, and each again ("Play again", a replay)
  waits: 0, // waits of the program that ended: its frames and its answers to input
  posted: 0, // input events given to the program
  handled: 0, // of those, how many it had answered: taken when it last began to wait with none left, or slept through
  idle: false, // the program waits for input with no time set: no frame is due
  firstFrameAt: 0,
  onFrame: null, // called with the time of each picture (the figures' benchmark)
  audio: null,
  missingTexts: () => 0,
  suspension: null, // how the program's waits suspend it: { kind: 'jspi' } or the fallback's figures
  picture: null, // the program's picture as it is now, 0xRRGGBB
});
