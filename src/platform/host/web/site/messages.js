// The page's messages over the picture: the program's notices, and why it
// could not start or stopped.
import { velmora } from './signals.js';

const messageBox = document.getElementById('message');

// A message of the program over the picture: the page goes on, and the
// next tap or key (which the game also takes) puts it away.
export function notice(text) {
  messageBox.textContent = text;
  messageBox.classList.add('notice');
  messageBox.hidden = false;
}
const putNoticeAway = () => {
  if (messageBox.classList.contains('notice')) messageBox.hidden = true;
};
window.addEventListener('pointerdown', putNoticeAway, true);
window.addEventListener('keydown', putNoticeAway, true);

export function fail(text) {
  messageBox.classList.remove('notice');
  velmora.state = 'failed';
  messageBox.textContent = text;
  messageBox.hidden = false;
  console.error(text);
}

// The program has ended by itself (EXIT): the page stays, saying so.
export function ended() {
  messageBox.classList.remove('notice');
  messageBox.textContent = 'Velmora has ended. Reload the page to play again.';
  messageBox.hidden = false;
}
